#include "videoplayer/core/avi_header.h"

#include "common/files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace videoplayer::core {
namespace {

// The headers come first in an AVI file; this much holds them in any file seen in practice.
constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr int kLargestSide = 16384;

// A view of RIFF chunks with every read checked against the end.
class Reader {
  public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    bool has(std::size_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
    bool tagAt(std::size_t at, const char (&tag)[5]) const {
        return has(at, 4) && std::memcmp(bytes_.data() + at, tag, 4) == 0;
    }
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | std::to_integer<std::uint32_t>(bytes_[at + std::size_t(i)]);
        return v;
    }
    std::size_t size() const { return bytes_.size(); }

  private:
    std::span<const std::byte> bytes_;
};

std::optional<QSize> plausible(std::int64_t width, std::int64_t height) {
    height = std::llabs(height); // a negative height marks a top-down picture
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return QSize(int(width), int(height));
}

// Calls visit(tag, dataStart, dataSize) for each chunk in [begin, end), stopping at the
// first chunk cut short by the end of what was read.
template <typename Visit>
void forEachChunk(const Reader& r, std::size_t begin, std::size_t end, Visit visit) {
    std::size_t at = begin;
    while (r.has(at, 8) && at + 8 <= end) {
        const std::size_t dataSize = r.u32(at + 4);
        const std::size_t data = at + 8;
        if (!visit(at, data, std::min(dataSize, r.size() - data)))
            return;
        at = data + dataSize + (dataSize & 1); // chunks are padded to even sizes
        if (at < data)
            return;
    }
}

// The first video stream's picture size, from its 'strh' and 'strf' in a 'strl' list.
std::optional<QSize> streamFrameSize(const Reader& r, std::size_t begin, std::size_t end) {
    bool video = false;
    std::optional<QSize> size;
    forEachChunk(r, begin, end, [&](std::size_t chunk, std::size_t data, std::size_t n) {
        if (r.tagAt(chunk, "strh") && n >= 4)
            video = r.tagAt(data, "vids");
        else if (r.tagAt(chunk, "strf") && video && n >= 12)
            size = plausible(std::int32_t(r.u32(data + 4)), std::int32_t(r.u32(data + 8)));
        return !size;
    });
    return size;
}

} // namespace

std::optional<QSize> aviFrameSize(std::span<const std::byte> head) {
    const Reader r(head);
    if (!r.tagAt(0, "RIFF") || !r.tagAt(8, "AVI "))
        return std::nullopt;
    std::optional<QSize> mainHeader, stream;
    forEachChunk(r, 12, r.size(), [&](std::size_t chunk, std::size_t data, std::size_t n) {
        if (!r.tagAt(chunk, "LIST") || n < 4 || !r.tagAt(data, "hdrl"))
            return true;
        forEachChunk(r, data + 4, data + n, [&](std::size_t inner, std::size_t innerData, std::size_t m) {
            if (r.tagAt(inner, "avih") && m >= 40)
                mainHeader = plausible(r.u32(innerData + 32), r.u32(innerData + 36));
            else if (r.tagAt(inner, "LIST") && m >= 4 && r.tagAt(innerData, "strl") && !stream)
                stream = streamFrameSize(r, innerData + 4, innerData + m);
            return !stream;
        });
        return false; // one header list per file
    });
    return stream ? stream : mainHeader;
}

std::optional<QSize> readAviFrameSize(const std::filesystem::path& file) {
    // Never a pipe or a device: the header read must not wait or run on.
    const common::FileBytes head = common::readFileStart(file, kHeadBytes);
    if (!head)
        return std::nullopt;
    return aviFrameSize(std::as_bytes(std::span(head.bytes.data(), head.bytes.size())));
}

} // namespace videoplayer::core
