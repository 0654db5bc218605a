/*
 * Decodes uncompressed 8-bit BMP files held in memory, in two stages. readIndexedBitmap checks the
 * header, colour table and row extent and keeps only the layout and the colours; the pixels stay
 * in the file's bytes. expandIndexedBitmap then looks up each index through row, so it needs the
 * same bytes that were parsed. Neither row nor the expansion checks bounds again: they rely on the
 * limits proved during reading.
 */
#include "launcher/core/indexed_bitmap.h"

namespace launcher::core {
namespace {

constexpr std::size_t kFileHeader = 14;
// A larger picture is no picture of the CD; the general decoder may still take it.
constexpr std::int64_t kLargestSide = 16384;

std::uint32_t u32(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
           std::uint32_t(d[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint16_t(d[at] | d[at + 1] << 8);
}

// BITMAPINFOHEADER and its V4 and V5 successors; the OS/2 and rarer forms go elsewhere.
bool windowsHeader(std::uint32_t size) {
    return size == 40 || size == 108 || size == 124;
}

} // namespace

std::span<const std::uint8_t> IndexedBitmap::row(std::span<const std::uint8_t> file, int y) const {
    // Bottom-up files store the lowest row first: with height 3, picture row 0 is stored row 2.
    const std::size_t stored = topDown ? std::size_t(y) : std::size_t(height - 1 - y);
    return file.subspan(pixelOffset + stored * rowBytes, std::size_t(width));
}

std::optional<IndexedBitmap> readIndexedBitmap(std::span<const std::uint8_t> file) {
    // These 54 bytes cover every fixed field read below, so u32 and u16, which check nothing, stay
    // in bounds.
    if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const std::uint32_t headerSize = u32(file, kFileHeader);
    if (!windowsHeader(headerSize) || file.size() < kFileHeader + headerSize)
        return std::nullopt;
    const std::size_t info = kFileHeader;
    const std::int64_t width = std::int32_t(u32(file, info + 4));
    const std::int64_t height = std::int32_t(u32(file, info + 8));
    const std::uint16_t planes = u16(file, info + 12);
    const std::uint16_t bits = u16(file, info + 14);
    const std::uint32_t compression = u32(file, info + 16);
    const std::uint32_t used = u32(file, info + 32);
    if (planes != 1 || bits != 8 || compression != 0 || used > 256)
        return std::nullopt;
    if (width <= 0 || width > kLargestSide || height == 0 || height < -kLargestSide || height > kLargestSide)
        return std::nullopt;

    IndexedBitmap bitmap;
    bitmap.width = int(width);
    bitmap.height = int(height < 0 ? -height : height);
    bitmap.topDown = height < 0;
    // Rounds up to a multiple of four: width 5 gives 8, width 8 stays 8.
    bitmap.rowBytes = (std::size_t(width) + 3) / 4 * 4;
    // A count of zero means the full table of 256.
    const std::size_t entries = used == 0 ? 256 : used;
    const std::size_t table = kFileHeader + headerSize;
    const std::size_t tableEnd = table + entries * 4;
    // The test below counts whole padded rows: width 5 and height 3 need 24 bytes from the offset
    // on, the last row's padding included.
    bitmap.pixelOffset = u32(file, 10);
    // Rows that overlap the table, or that do not all fit, are a damaged file.
    if (bitmap.pixelOffset < tableEnd || bitmap.pixelOffset > file.size() ||
        (file.size() - bitmap.pixelOffset) / bitmap.rowBytes < std::size_t(bitmap.height))
        return std::nullopt;
    bitmap.colours.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries are stored as blue, green, red and a fourth byte, which is ignored in favour of
        // full opacity.
        const std::size_t at = table + i * 4;
        bitmap.colours.push_back(0xff000000u | std::uint32_t(file[at + 2]) << 16 |
                                 std::uint32_t(file[at + 1]) << 8 | file[at]);
    }
    return bitmap;
}

std::array<std::uint32_t, 256> colourOfEveryIndex(const std::vector<std::uint32_t>& colours) {
    std::array<std::uint32_t, 256> every;
    every.fill(0xff000000u);
    for (std::size_t i = 0; i < colours.size() && i < every.size(); ++i)
        every[i] = colours[i];
    return every;
}

void expandIndexedBitmap(std::span<const std::uint8_t> file, const IndexedBitmap& bitmap,
                         std::span<std::uint32_t> out, std::size_t stride) {
    // Filled out to 256 entries, so no index byte can reach past the table.
    const std::array<std::uint32_t, 256> colours = colourOfEveryIndex(bitmap.colours);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::span<const std::uint8_t> indexes = bitmap.row(file, y);
        std::uint32_t* line = out.data() + std::size_t(y) * stride;
        for (std::size_t x = 0; x < indexes.size(); ++x)
            line[x] = colours[indexes[x]];
    }
}

} // namespace launcher::core
