#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace launcher::core {

// An uncompressed 8-bit BMP, the form of the CD's pictures, read straight from the file's
// bytes. This reader needs no toolkit object, so pictures can be decoded on another core
// before the application exists.
struct IndexedBitmap {
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::size_t pixelOffset = 0; // the first stored row
    std::size_t rowBytes = 0;    // a stored row, padded to four bytes
    // 0xffRRGGBB, as many as the file's table holds (1 to 256).
    std::vector<std::uint32_t> colours;

    // The stored indexes of picture row y, 0 being the top.
    std::span<const std::uint8_t> row(std::span<const std::uint8_t> file, int y) const;
};

// The picture when `file` is an uncompressed 8-bit BMP with a Windows header whose colour
// table and rows lie wholly inside it; nothing for any other file, whole or damaged,
// which is left to a general decoder.
std::optional<IndexedBitmap> readIndexedBitmap(std::span<const std::uint8_t> file);

// The colour of every index: an index past a short table names black, as the toolkit's
// own conversion has it.
std::array<std::uint32_t, 256> colourOfEveryIndex(const std::vector<std::uint32_t>& colours);

// The picture's pixels as 0xffRRGGBB, `stride` pixels from one line of `out` to the next.
// `out` holds at least stride * (height - 1) + width pixels.
void expandIndexedBitmap(std::span<const std::uint8_t> file, const IndexedBitmap& bitmap,
                         std::span<std::uint32_t> out, std::size_t stride);

} // namespace launcher::core
