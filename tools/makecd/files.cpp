/*
 * Turns bytes, pictures and sound samples into files. writeBmp and writeWav build the whole file
 * in memory, header first, and hand it to writeFile, so a depth that writeBmp rejects leaves an
 * existing file untouched. For 4 and 8 bits the pixels come from indexed together with a colour
 * table, whose padded size decides where the pixel data starts. Failures are reported by
 * exceptions, and no state is kept between calls.
 */
#include "tools/makecd/makecd.h"

#include <QVector>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace makecd {
namespace {

// The 16 colours of a VGA screen, for 4-bit pictures.
QVector<QRgb> vgaPalette() {
    QVector<QRgb> table;
    for (int i = 0; i < 16; ++i) {
        // Bit 8 picks the bright half: entry 1 is blue at 128, entry 9 blue at 255.
        int on = (i & 8) ? 255 : 128;
        table << qRgb((i & 4) ? on : 0, (i & 2) ? on : 0, (i & 1) ? on : 0);
    }
    // The bits alone would make entry 7 the darker grey and entry 8 a second black.
    table[7] = qRgb(192, 192, 192);
    table[8] = qRgb(128, 128, 128);
    return table;
}

// A 3-3-2 colour cube, for 8-bit pictures with more than 256 colours.
QVector<QRgb> cubePalette() {
    QVector<QRgb> table;
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b)
                table << qRgb(r * 255 / 7, g * 255 / 7, b * 255 / 3);
    // 8 x 8 x 4 gives 256 entries; a colour sits at r * 32 + g * 4 + b.
    return table;
}

// Reduces to a colour table of exactly `colours` entries. Pictures drawn with few
// colours keep them exactly; the fixed fallbacks keep the output stable between runs.
QImage indexed(const QImage& image, int colours, QVector<QRgb>& table) {
    QImage reduced = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    table = reduced.colorTable();
    if (table.size() > colours) {
        table = colours == 16 ? vgaPalette() : cubePalette();
        // Converts the original again, so that the indices refer to the new table.
        reduced = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    // Padding goes at the end, so the indices already in the picture stay valid.
    while (table.size() < colours)
        table << qRgb(0, 0, 0);
    return reduced;
}

} // namespace

void writeFile(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    // Binary mode keeps CR LF and picture bytes as they are.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void writeBmp(const fs::path& file, const QImage& image, int bitCount) {
    if (bitCount != 4 && bitCount != 8 && bitCount != 24)
        throw std::runtime_error("unsupported BMP depth for " + file.string());
    const int w = image.width(), h = image.height();
    QVector<QRgb> table;
    QImage pixels =
        bitCount == 24 ? image.convertToFormat(QImage::Format_RGB32) : indexed(image, 1 << bitCount, table);
    // BMP rows are padded to whole 4-byte units: 5 pixels of 24 bits are 15 bytes, stored as 16.
    const uint32_t rowBytes = ((uint32_t(w) * bitCount + 31) / 32) * 4;
    const uint32_t tableBytes = bitCount == 24 ? 0 : uint32_t(table.size()) * 4;
    const uint32_t offset = 14 + 40 + tableBytes;
    std::string out;
    out += "BM";
    put32(out, offset + rowBytes * h);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h));
    put16(out, 1);
    put16(out, uint32_t(bitCount));
    put32(out, 0); // BI_RGB
    put32(out, rowBytes * h);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, bitCount == 24 ? 0 : uint32_t(table.size()));
    put32(out, 0);
    // Entries are stored blue, green, red and a zero byte.
    for (QRgb c : table) {
        out += char(qBlue(c));
        out += char(qGreen(c));
        out += char(qRed(c));
        out += char(0);
    }
    // A positive height in the header means the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            if (bitCount == 24) {
                QRgb c = pixels.pixel(x, y);
                row[size_t(x) * 3] = char(qBlue(c));
                row[size_t(x) * 3 + 1] = char(qGreen(c));
                row[size_t(x) * 3 + 2] = char(qRed(c));
            } else if (bitCount == 8) {
                row[size_t(x)] = char(pixels.pixelIndex(x, y));
            } else {
                int index = pixels.pixelIndex(x, y) & 15;
                // Two pixels share a byte, the left one in the high half: indices 3 and 10 give
                // 0x3A.
                row[size_t(x) / 2] = char(row[size_t(x) / 2] | (x % 2 ? index : index << 4));
            }
        }
        out += row;
    }
    writeFile(file, out);
}

// Writes mono 16-bit PCM, hence 2 bytes per sample in the rate and block fields.
void writeWav(const fs::path& file, const std::vector<int16_t>& samples, int rate) {
    std::string out = "RIFF";
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    // The RIFF size leaves out its own first 8 bytes: 100 samples are 200 data bytes, so it is 236
    // in a file of 244.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    writeFile(file, out);
}

} // namespace makecd
