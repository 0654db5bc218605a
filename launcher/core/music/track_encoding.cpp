/*
 * Turns raw CD samples into floats and feeds them to a VorbisEncoder, which hands finished pages
 * to the sink. Each pass reads a chunk, converts its whole frames, filters them if asked, encodes
 * them and keeps leftover bytes for the next pass.
 */
#include "launcher/core/music/track_encoding.h"

#include "launcher/core/music/deemphasis.h"
#include "launcher/core/music/vorbis_encoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace launcher::core::music {
namespace {

constexpr int kChannels = 2;
constexpr long kSampleRate = 44100;
constexpr std::size_t kFrameBytes = 4;

} // namespace

bool encodeTrack(common::medium::FileReader& samples, bool preEmphasis, const common::ByteSink& sink,
                 const std::function<bool()>& carryOn) {
    VorbisEncoder encoder(kChannels, kSampleRate, kMusicQuality, sink);
    std::array<Deemphasis, kChannels> filters{Deemphasis(kSampleRate), Deemphasis(kSampleRate)};
    std::vector<std::byte> bytes(kChunkBytes);
    std::vector<float> frames;
    std::size_t held = 0; // bytes of a frame left over from the last read
    for (;;) {
        // At most 3 bytes are held here, so the span always has room for more.
        const std::size_t got = samples.read(std::span(bytes).subspan(held));
        if (got == 0)
            break;
        held += got;
        const std::size_t whole = held / kFrameBytes * kFrameBytes;
        frames.resize(whole / 2);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const auto low = std::to_integer<std::uint16_t>(bytes[2 * i]);
            const auto high = std::to_integer<std::uint16_t>(bytes[2 * i + 1]);
            // Bytes 00 80 make 0x8000, so -32768 and -1.0; FF 7F make 32767, just under 1.
            frames[i] = static_cast<std::int16_t>(std::uint16_t(low | high << 8)) / 32768.0f;
        }
        if (preEmphasis)
            for (int c = 0; c < kChannels; ++c)
                filters[c].apply(std::span(frames).subspan(c), kChannels);
        if (!encoder.write(frames) || !carryOn())
            return false;
        // After 4098 bytes, 4096 are encoded and the last 2 move to the front, where the next read
        // goes on behind them.
        std::copy(bytes.begin() + whole, bytes.begin() + held, bytes.begin());
        held -= whole;
    }
    return encoder.finish();
}

} // namespace launcher::core::music
