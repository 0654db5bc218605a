/*
 * Checks the reading of BMP pictures: their palette, their size and the refusal of input that
 * contradicts its own header. The Dib tests mostly build small files in memory, from a layout or
 * by changing bytes of a good file, and pass them to readDibHeader and decodeDib. The BmpSuite
 * tests run loadDibFile over groups of sample files and skip when a group is not found. A null
 * image is the sign of refusal throughout.
 */
#include "demobrowser/core/dib.h"

#include "tests/demobrowser/fixture.h"

#include <gtest/gtest.h>

#include <QImageReader>

namespace {

namespace fs = std::filesystem;
using namespace demobrowser::core;
using demobrowser::test::bmpBytes;
using demobrowser::test::BmpLayout;

// The span owns nothing, so the string must outlive its use. A temporary passed straight into
// decodeDib(bytesOf(...)) lasts until the end of that full expression, which covers the decoding.
std::span<const unsigned char> bytesOf(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

fs::path suite(const char* group) {
    return fs::path(GRIMVALE_TESTDATA) / "bmpsuite" / group;
}

std::vector<fs::path> filesOf(const char* group) {
    std::vector<fs::path> files;
    // With an error code a missing folder gives an empty list instead of an exception, and the
    // callers turn that into a skipped test.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(suite(group), ec))
        if (e.path().extension() == ".bmp")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Dib, PaletteHasFullLengthWithRedAndBlueSwapped) {
    BmpLayout layout;
    layout.table = {0x030201, 0x0A0B0C}; // red 3, green 2, blue 1; red 10, green 11, blue 12
    layout.table.resize(256, 0);
    const std::string file = bmpBytes(layout);
    Dib dib = decodeDib(bytesOf(file));
    ASSERT_FALSE(dib.image.isNull());
    ASSERT_EQ(dib.palette.size(), 256u);
    // qRgb sets alpha to 255, so these comparisons also require the palette entries to be opaque.
    EXPECT_EQ(dib.palette[0], qRgb(3, 2, 1));
    EXPECT_EQ(dib.palette[1], qRgb(10, 11, 12));
    // The picture is drawn in the palette's colours.
    EXPECT_EQ(dib.image.pixel(0, 0), qRgb(3, 2, 1));
}

TEST(Dib, PaletteLengthFollowsBitCount) {
    for (int bits : {1, 4, 8}) {
        BmpLayout layout;
        layout.bitCount = bits;
        layout.table = demobrowser::test::rampTable(1 << bits);
        Dib dib = decodeDib(bytesOf(bmpBytes(layout)));
        ASSERT_FALSE(dib.image.isNull()) << bits;
        EXPECT_EQ(dib.palette.size(), size_t(1) << bits) << bits;
        // The last entry of the ramp shows that the table was read to its end: for 4 bits it is
        // red 15, green 240, blue 7.
        EXPECT_EQ(dib.palette.back(), qRgb((1 << bits) - 1, 256 - (1 << bits), ((1 << bits) - 1) / 2));
    }
}

TEST(Dib, TrueColourHasNoPalette) {
    BmpLayout layout;
    layout.bitCount = 24;
    Dib dib = decodeDib(bytesOf(bmpBytes(layout)));
    EXPECT_FALSE(dib.image.isNull());
    EXPECT_TRUE(dib.palette.empty());
}

TEST(Dib, ShortColourTableIsHonouredAndPaddedBlack) {
    BmpLayout layout;
    layout.table = {0x112233, 0x445566};
    // The file stores two entries, yet the palette must still have 256, so an 8-bit pixel value
    // has an entry whatever it is.
    layout.colorsUsed = 2;
    Dib dib = decodeDib(bytesOf(bmpBytes(layout)));
    ASSERT_FALSE(dib.image.isNull());
    ASSERT_EQ(dib.palette.size(), 256u);
    EXPECT_EQ(dib.palette[1], qRgb(0x44, 0x55, 0x66));
    EXPECT_EQ(dib.palette[2], qRgb(0, 0, 0));
}

TEST(Dib, RefusesFilesThatDoNotHoldWhatTheirHeaderSays) {
    BmpLayout layout;
    layout.table = demobrowser::test::rampTable(256);
    const std::string good = bmpBytes(layout);
    struct Bad {
        const char* why;
        std::string bytes;
    };
    // Keeps the 14-byte file header, the 40-byte info header and 100 of the table's 1,024 bytes,
    // which is 25 of 256 entries.
    std::string noTable = good.substr(0, 14 + 40 + 100);
    std::string pixelsInTable = good;
    pixelsInTable[10] = char(60); // pixel data said to start inside the colour table
    std::string pixelsBeyond = good;
    // The explicit length is needed because the bytes include zeros, which would end a plain C
    // string. Read with the low byte first, the offset becomes 65,535.
    pixelsBeyond.replace(10, 4, std::string("\xFF\xFF\x00\x00", 4));
    std::string oddHeader = good;
    oddHeader[14] = char(44);
    std::string huge = good;
    huge.replace(18, 4, std::string("\x00\x00\x10\x00", 4)); // 1,048,576 wide
    std::string noPixels = good.substr(0, good.size() - 1);
    std::string notBmp = good;
    notBmp[0] = 'X';
    std::string zeroPlanes = good;
    zeroPlanes[26] = 0;
    for (const Bad& bad : {Bad{"empty", ""}, Bad{"header cut", good.substr(0, 30)}, Bad{"table cut", noTable},
                           Bad{"pixels inside table", pixelsInTable}, Bad{"pixels beyond end", pixelsBeyond},
                           Bad{"header size 44", oddHeader}, Bad{"huge", huge}, Bad{"pixels cut", noPixels},
                           Bad{"no signature", notBmp}, Bad{"zero planes", zeroPlanes}}) {
        // The header check alone must refuse these, even where the header is readable and it is
        // the table or the pixels that fall short.
        EXPECT_FALSE(readDibHeader(bytesOf(bad.bytes))) << bad.why;
        EXPECT_TRUE(decodeDib(bytesOf(bad.bytes)).image.isNull()) << bad.why;
    }
}

// A run-length compressed picture of any declared size whose data ends it at once.
std::string compressedBytes(std::uint32_t width, std::uint32_t height, std::uint16_t bitCount) {
    using demobrowser::test::put16;
    using demobrowser::test::put32;
    const std::string pixels("\x00\x01", 2); // end of picture
    const std::uint32_t entries = 1u << bitCount;
    // The pixel data follows both headers and the full table: 54 + 1,024 = 1,078 for 8 bits, 54 +
    // 64 = 118 for 4 bits.
    const std::uint32_t offset = 14 + 40 + entries * 4;
    std::string out = "BM";
    put32(out, offset + std::uint32_t(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, bitCount);
    // Compression 1 is the run-length form for 8-bit pixels, 2 the one for 4-bit pixels.
    put32(out, bitCount == 8 ? 1 : 2);
    put32(out, std::uint32_t(pixels.size()));
    // The two resolutions and the two colour counts. A count of zero used colours means a full
    // table, which matches the entries appended below.
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    out.append(entries * 4, '\0');
    return out + pixels;
}

TEST(Dib, CompressedPictureIsHeldToThePictureLimitOnceDecoded) {
    // 4096 × 4096 pixels of a byte each is the limit itself.
    ASSERT_EQ(std::uintmax_t(4096) * 4096, kPictureFileLimit);
    // This file is only 1,080 bytes long, so its own length says nothing about the memory its
    // picture takes.
    const Dib atLimit = decodeDib(bytesOf(compressedBytes(4096, 4096, 8)));
    EXPECT_EQ(atLimit.image.size(), QSize(4096, 4096));
    // One row more gives 4096 × 4097 = 16,781,312 pixels, 4,096 over the limit. The 4-bit case has
    // the same count and is refused too, although half a byte per pixel would fit: the limit
    // counts a whole byte for each decoded pixel.
    for (const auto& [width, height, bits] :
         {std::tuple{4096u, 4097u, 8}, std::tuple{4097u, 4096u, 4}, std::tuple{16384u, 16384u, 8}}) {
        const std::string file = compressedBytes(width, height, std::uint16_t(bits));
        EXPECT_FALSE(readDibHeader(bytesOf(file))) << width << "x" << height;
        EXPECT_TRUE(decodeDib(bytesOf(file)).image.isNull()) << width << "x" << height;
    }
}

TEST(Dib, MissingFileGivesNothing) {
    Dib dib = loadDibFile("/nonexistent/picture.bmp");
    EXPECT_TRUE(dib.image.isNull());
    EXPECT_TRUE(dib.palette.empty());
}

TEST(BmpSuite, EveryGoodFileLoadsWithItsPalette) {
    const auto files = filesOf("g");
    if (files.empty())
        GTEST_SKIP() << "bmpsuite not found at " << suite("g");
    for (const fs::path& file : files) {
        const std::string bytes = demobrowser::test::readFile(file);
        std::optional<DibHeader> header = readDibHeader(bytesOf(bytes));
        ASSERT_TRUE(header) << file;
        Dib dib = loadDibFile(file);
        ASSERT_FALSE(dib.image.isNull()) << file;
        EXPECT_EQ(dib.image.width(), header->width) << file;
        // A negative height marks rows stored from the top down; the decoded picture has the plain
        // number of rows.
        EXPECT_EQ(dib.image.height(), std::abs(header->height)) << file;
        if (header->bitCount > 8) {
            EXPECT_TRUE(dib.palette.empty()) << file;
            continue;
        }
        ASSERT_EQ(dib.palette.size(), size_t(1) << header->bitCount) << file;
        // Qt's own reading of the file paints nothing in a colour the palette lacks.
        QImage reference =
            QImage(QString::fromStdString(file.string()), "BMP").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(reference.isNull()) << file;
        // Looks at every third pixel in both directions, and the first colour missing from the
        // palette ends the test. The comparison after the loop covers the whole picture.
        for (int y = 0; y < reference.height(); y += 3)
            for (int x = 0; x < reference.width(); x += 3)
                ASSERT_NE(std::find(dib.palette.begin(), dib.palette.end(), reference.pixel(x, y)),
                          dib.palette.end())
                    << file << " at " << x << "," << y;
        // Both sides are in one format because QImage treats pictures of different formats as
        // unequal; this compares colours, not palette indexes.
        EXPECT_EQ(dib.image.convertToFormat(QImage::Format_RGB32), reference) << file;
    }
}

TEST(BmpSuite, BadFilesAreRefusedOrReadWithinTheirBytes) {
    const auto files = filesOf("b");
    if (files.empty())
        GTEST_SKIP() << "bmpsuite not found";
    int refused = 0;
    for (const fs::path& file : files) {
        Dib dib = loadDibFile(file);
        if (dib.image.isNull()) {
            ++refused;
        } else {
            // Widened before multiplying, so the product cannot overflow an int. A file that does
            // load must stay within this area.
            EXPECT_LE(qint64(dib.image.width()) * dib.image.height(), qint64(kDibMaxSide) * kDibMaxSide);
        }
    }
    // Truncated, oversized and impossible headers are among them.
    EXPECT_GE(refused, 8);
    for (const char* name : {"shortfile.bmp", "reallybig.bmp", "badbitcount.bmp", "badplanes.bmp",
                             "badheadersize.bmp", "rletopdown.bmp", "badwidth.bmp"})
        EXPECT_TRUE(loadDibFile(suite("b") / name).image.isNull()) << name;
}

TEST(BmpSuite, QuestionableFilesDoNotCrash) {
    const auto files = filesOf("q");
    if (files.empty())
        GTEST_SKIP() << "bmpsuite not found";
    for (const fs::path& file : files) {
        Dib dib = loadDibFile(file);
        // Refusal and success are both accepted for this group. A loaded picture with a palette
        // may have at most the 256 entries that 8 bits can address.
        if (!dib.image.isNull() && !dib.palette.empty()) {
            EXPECT_LE(dib.palette.size(), 256u) << file;
        }
    }
}

} // namespace
