// The launcher's music encoder as a whole process, for music.sh: encodes raw CD samples
// (16-bit stereo little endian at 44.1 kHz) to Ogg Vorbis as an install does.
#include "launcher/core/music/track_encoding.h"

#include <cstdio>
#include <fstream>

namespace {

class StreamReader final : public common::medium::FileReader {
  public:
    explicit StreamReader(std::ifstream& in) : in_(in) {}
    std::uint64_t size() const override { return 0; }
    std::size_t read(std::span<std::byte> buffer) override {
        in_.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
        return std::size_t(in_.gcount());
    }

  private:
    std::ifstream& in_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAMPLES.raw OUT.ogg\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ofstream out(argv[2], std::ios::binary);
    if (!in || !out) {
        std::fprintf(stderr, "cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    StreamReader samples(in);
    const bool done = launcher::core::music::encodeTrack(
        samples, false,
        [&](std::string_view bytes) { return bool(out.write(bytes.data(), std::streamsize(bytes.size()))); },
        [] { return true; });
    return done && out.flush() ? 0 : 1;
}
