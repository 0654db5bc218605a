/*
 * Checks and decodes BMP pictures. decodeDib has readDibHeader test the file's layout against its
 * real size before Qt sees a byte, then takes the palette from the file's own colour table and the
 * image from Qt's decoder. A refused file gives an empty Dib instead of an error. The offsets and
 * counts in DibHeader are what the palette reader works from, so they must come from the same
 * bytes.
 */
#include "demobrowser/core/dib.h"

#include "common/files.h"

#include <QByteArray>

namespace demobrowser::core {
namespace {

// Little-endian reads without a bounds check: the caller makes sure that the bytes are there.
std::uint16_t u16(std::span<const unsigned char> d, std::size_t at) {
    return std::uint16_t(d[at] | d[at + 1] << 8);
}
std::uint32_t u32(std::span<const unsigned char> d, std::size_t at) {
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
           std::uint32_t(d[at + 3]) << 24;
}

constexpr std::size_t kFileHeader = 14;

bool knownHeaderSize(std::uint32_t size) {
    switch (size) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        return true;
    default:
        return false;
    }
}

// Ties each compression to the depths it can have: 1 and 2 are the compressed forms, at 8 and 4
// bits, and 3 is the bit-field form.
bool knownLayout(std::uint16_t bits, std::uint32_t compression) {
    switch (compression) {
    case 0:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case 1:
        return bits == 8;
    case 2:
        return bits == 4;
    case 3:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

} // namespace

std::optional<DibHeader> readDibHeader(std::span<const unsigned char> file) {
    // These 26 bytes cover the header size and all fields of the shortest header; longer headers
    // are checked again once their size is known.
    if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    DibHeader h;
    h.pixelOffset = u32(file, 10);
    h.headerSize = u32(file, kFileHeader);
    if (!knownHeaderSize(h.headerSize) || file.size() < kFileHeader + h.headerSize)
        return std::nullopt;

    const std::size_t info = kFileHeader;
    std::uint16_t planes;
    if (h.headerSize == 12) {
        h.width = u16(file, info + 4);
        h.height = u16(file, info + 6); // unsigned: OS/2 rows are always bottom-up
        planes = u16(file, info + 8);
        h.bitCount = u16(file, info + 10);
        h.entrySize = 3;
    } else {
        h.width = std::int32_t(u32(file, info + 4));
        h.height = std::int32_t(u32(file, info + 8));
        planes = u16(file, info + 12);
        h.bitCount = u16(file, info + 14);
        h.compression = u32(file, info + 16);
    }
    if (planes != 1 || !knownLayout(h.bitCount, h.compression))
        return std::nullopt;
    // Bounding the sides here also keeps the 64-bit products further down from overflowing.
    if (h.width <= 0 || h.width > kDibMaxSide || h.height == 0 || h.height < -kDibMaxSide ||
        h.height > kDibMaxSide)
        return std::nullopt;
    // Compressed rows have no top-down form.
    if (h.height < 0 && (h.compression == 1 || h.compression == 2))
        return std::nullopt;

    std::uint64_t table = kFileHeader + h.headerSize;
    // The three masks of a bit-field picture follow a 40-byte header.
    if (h.headerSize == 40 && h.compression == 3)
        table += 12;
    h.tableOffset = std::uint32_t(table);
    if (h.bitCount <= 8) {
        std::uint32_t full = 1u << h.bitCount;
        std::uint32_t used = h.headerSize >= 40 ? u32(file, info + 32) : 0;
        // A count of 0 means a full table, and one too large is cut to it: at 4 bits, 5 stays 5,
        // while 0 and 300 both give 16.
        h.tableEntries = used > 0 && used < full ? used : full;
    }
    const std::uint64_t tableEnd = table + std::uint64_t(h.tableEntries) * h.entrySize;
    // The pixels must start behind the table and inside the file. With a 12-byte header and 16
    // colours the table ends at 14 + 12 + 16 × 3 = 74, so an offset of 60 is refused.
    if (h.pixelOffset < tableEnd || h.pixelOffset >= file.size())
        return std::nullopt;

    const std::uint64_t available = file.size() - h.pixelOffset;
    const std::uint64_t rows = h.height < 0 ? std::uint64_t(-std::int64_t(h.height)) : h.height;
    if (h.compression == 0 || h.compression == 3) {
        // Rows are padded to whole groups of four bytes: 10 pixels at 24 bits need 30 bytes and
        // take (240 + 31) / 32 × 4 = 32.
        const std::uint64_t rowBytes = (std::uint64_t(h.width) * h.bitCount + 31) / 32 * 4;
        if (rowBytes * rows > available)
            return std::nullopt;
    } else if (std::uint64_t(h.width) * rows > kPictureFileLimit) {
        // A few compressed bytes can declare any size, and the decoder makes a picture of a
        // byte per pixel for all of it: what an uncompressed file could not hold is refused.
        return std::nullopt;
    }
    return h;
}

Palette paletteFromColourTable(std::span<const unsigned char> file, const DibHeader& header) {
    Palette palette;
    if (header.bitCount > 8)
        return palette;
    // Has a colour for every index the depth allows; those beyond the file's table stay black.
    // With 5 entries at 4 bits, 11 of the 16 are black.
    palette.assign(std::size_t(1) << header.bitCount, qRgb(0, 0, 0));
    for (std::uint32_t i = 0; i < header.tableEntries; ++i) {
        std::size_t at = header.tableOffset + std::size_t(i) * header.entrySize;
        if (at + 3 > file.size())
            break;
        // The file stores blue, green, red, the reverse of qRgb's order.
        palette[i] = qRgb(file[at + 2], file[at + 1], file[at]);
    }
    return palette;
}

Dib decodeDib(std::span<const unsigned char> file) {
    Dib dib;
    std::optional<DibHeader> header = readDibHeader(file);
    if (!header)
        return dib;
    // Taken from the file before the image's table is filled up to 256 below, so the palette keeps
    // the size its depth gives.
    dib.palette = paletteFromColourTable(file, *header);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QImage image = QImage::fromData(bytes, "BMP");
    // An index beyond the file's table (a damaged picture) must still name a colour.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() < 256) {
        QList<QRgb> table = image.colorTable();
        table.resize(256, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    // Decouple from the caller's buffer.
    image.detach();
    dib.image = image;
    return dib;
}

// A file that cannot be read within the limit gives the same empty Dib as one that is refused.
Dib loadDibFile(const std::filesystem::path& file) {
    const common::FileBytes read = common::readWholeFile(file, kPictureFileLimit);
    if (!read)
        return {};
    return decodeDib({reinterpret_cast<const unsigned char*>(read.bytes.data()), read.bytes.size()});
}

} // namespace demobrowser::core
