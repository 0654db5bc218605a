// The CD's 8-bit pictures are read by our own reader; what it takes must come out exactly
// as Qt's reader gives it, and anything else must still be read by Qt's.
#include "common/medium/folder_medium.h"
#include "launcher/core/indexed_bitmap.h"
#include "launcher/screens/picture.h"
#include "tests/support/sample_cd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace launcher::core;
using namespace launcher::screens;

namespace {

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::span<const std::uint8_t> span(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

QImage readByQt(const fs::path& file) {
    return QImage(QString::fromStdString(file.string()), "BMP");
}

QImage drawnByQt(const fs::path& file) {
    const QImage image = readByQt(file);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// QImage's own comparison looks indexes up in the table, which an index past its end
// does not bear: indexed pictures are compared index by index.
bool samePicture(const QImage& a, const QImage& b) {
    if (a.format() != QImage::Format_Indexed8 || b.format() != QImage::Format_Indexed8)
        return a == b;
    if (a.size() != b.size() || a.colorTable() != b.colorTable())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.constScanLine(y), a.constScanLine(y) + a.width(), b.constScanLine(y)))
            return false;
    return true;
}

std::vector<fs::path> suiteFiles() {
    std::vector<fs::path> files;
    for (const char* part : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(fs::path(GRIMVALE_TESTDATA) / "bmpsuite" / part))
            if (entry.path().extension() == ".bmp")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A 40-byte-header 8-bit picture: `indexes` row by row from the top, a table of `colours`
// entries (0 in the header when `declared` is false), stored bottom-up.
std::string craftedBitmap(int width, const std::vector<std::uint8_t>& indexes, int colours,
                          bool declared = true) {
    const int height = int(indexes.size()) / width;
    const int rowBytes = (width + 3) / 4 * 4;
    const int table = declared ? colours : 256;
    std::string header(54, '\0');
    auto put = [&](size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            header[at + size_t(i)] = char(value >> (8 * i));
    };
    const std::uint32_t pixels = 54 + std::uint32_t(table) * 4;
    header[0] = 'B';
    header[1] = 'M';
    put(2, pixels + std::uint32_t(rowBytes * height), 4);
    put(10, pixels, 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, declared ? std::uint32_t(colours) : 0, 4);
    std::string file = header;
    for (int i = 0; i < table; ++i)
        file += std::string{char(i * 40), char(i * 20), char(200 - i), '\0'};
    for (int y = height - 1; y >= 0; --y) {
        std::string row(size_t(rowBytes), '\0');
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = char(indexes[size_t(y * width + x)]);
        file += row;
    }
    return file;
}

TEST(BmpReading, EveryPictureOfTheSuiteOurReaderTakesComesOutAsQtReadsIt) {
    const common::medium::FolderMedium medium(fs::path(GRIMVALE_TESTDATA) / "bmpsuite");
    std::vector<std::string> taken;
    for (const fs::path& file : suiteFiles()) {
        const std::string bytes = bytesOf(file);
        const std::string name = file.parent_path().filename().string() + "/" + file.filename().string();
        const std::optional<IndexedBitmap> bitmap = readIndexedBitmap(span(bytes));
        if (bitmap)
            taken.push_back(name);
        // Ours or Qt's, the launcher's picture is Qt's picture. (Qt leaves the rows a damaged
        // file lacks as memory held before, so only good files can be compared when Qt reads.)
        if (!bitmap && !name.starts_with("g/"))
            continue;
        EXPECT_EQ(decodeCdPicture(medium, name), drawnByQt(file)) << name;
        EXPECT_TRUE(samePicture(readCdPicture(medium, name), readByQt(file))) << name;
    }
    // The uncompressed 8-bit pictures with a Windows header, top-down and bottom-up, every
    // row padding and a short table, are ours.
    for (const char* name :
         {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8topdown.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp", "g/pal8w124.bmp",
          "g/pal8w125.bmp", "g/pal8w126.bmp", "g/pal8gs.bmp", "g/pal8nonsquare.bmp", "q/pal8offs.bmp"})
        EXPECT_NE(std::find(taken.begin(), taken.end(), name), taken.end()) << name;
    // Compressed, OS/2, other depths and damaged files are left to Qt.
    for (const char* name :
         {"g/pal8rle.bmp", "g/pal8os2.bmp", "g/pal4.bmp", "g/rgb24.bmp", "q/pal8oversizepal.bmp"})
        EXPECT_EQ(std::find(taken.begin(), taken.end(), name), taken.end()) << name;
}

TEST(BmpReading, IndexesPastAShortTableAreDrawnAsQtDrawsThem) {
    // Two colours declared, indexes 0, 1, 2 and 255 used.
    const std::string bytes = craftedBitmap(3, {0, 1, 2, 255, 1, 0}, 2);
    const fs::path file = testsupport::makeTempDir("bmp") / "short.bmp";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::optional<IndexedBitmap> bitmap = readIndexedBitmap(span(bytes));
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->colours.size(), 2u);
    const common::medium::FolderMedium medium(file.parent_path());
    EXPECT_EQ(decodeCdPicture(medium, "short.bmp"), drawnByQt(file));
    EXPECT_EQ(Picture(readCdPicture(medium, "short.bmp")).pixmap().toImage(), drawnByQt(file));
}

TEST(BmpReading, DamagedHeadersAndShortFilesAreLeftToQt) {
    const std::string good = craftedBitmap(5, std::vector<std::uint8_t>(15, 1), 4);
    ASSERT_TRUE(readIndexedBitmap(span(good)).has_value());
    auto with = [&](size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(value >> (8 * i));
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"last row cut short", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 54)},
        {"rows start inside the table", with(10, 54 + 4)},
        {"rows start past the end", with(10, std::uint32_t(good.size()) + 1)},
        {"a width the file cannot hold", with(18, 0x7fffffff)},
        {"a height the file cannot hold", with(22, 0x00100000)},
        {"no width", with(18, 0)},
        {"no height", with(22, 0)},
        {"the most negative height", with(22, 0x80000000)},
        {"a table over 256 colours", with(46, 257)},
        {"compressed", with(30, 1)},
        {"two planes", with(26, 0x00080002)},
        {"an unknown header size", with(14, 41)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readIndexedBitmap(span(c.bytes)).has_value()) << c.what;
}

} // namespace
