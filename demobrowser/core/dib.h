#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace demobrowser::core {

// A logical palette: entry i is colour i of the picture's colour table.
using Palette = std::vector<QRgb>;

// What the reader takes from a BMP file before anything decodes its pixels.
struct DibHeader {
    std::uint32_t headerSize = 0; // info header: 12 (OS/2), 40, 52, 56, 64, 108 or 124
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t tableOffset = 0;  // where the colour table starts in the file
    std::uint32_t tableEntries = 0; // entries the file really holds
    std::uint32_t entrySize = 4;    // 3 in OS/2 files
    std::uint32_t pixelOffset = 0;  // from the file header
};

// Largest picture side we accept; a demo picture is a few hundred pixels.
inline constexpr std::int32_t kDibMaxSide = 16384;

// Largest picture file we read: a demo picture fills a pane of some 220×340 pixels, and
// 16 MiB still holds one of 2000×2000 in true colour. A compressed picture is held to the
// same size once decoded.
inline constexpr std::uintmax_t kPictureFileLimit = 16 * 1024 * 1024;

// Reads and checks the file header, the info header and the colour table's place.
// Refuses (nullopt) anything whose tables or pixel data would lie outside `file`, a
// compressed picture larger than kPictureFileLimit once decoded, and anything no decoder
// could make a picture of.
std::optional<DibHeader> readDibHeader(std::span<const unsigned char> file);

// 2^bitCount entries for 8 bits per pixel or fewer, none above. Red and blue are
// swapped from the file's blue-green-red order. When the file's table is shorter
// (colours used below the full count) the remaining entries are black.
Palette paletteFromColourTable(std::span<const unsigned char> file, const DibHeader& header);

struct Dib {
    QImage image;    // null when refused or undecodable
    Palette palette; // empty above 8 bits per pixel or when refused
};

// The picture and its palette from a whole BMP file in memory.
Dib decodeDib(std::span<const unsigned char> file);

// The same from a file; a file that cannot be read, is not a regular file (a pipe or a
// device is never read) or is larger than kPictureFileLimit gives an empty Dib.
Dib loadDibFile(const std::filesystem::path& file);

} // namespace demobrowser::core
