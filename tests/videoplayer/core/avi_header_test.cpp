/*
 * Checks how a frame size is found in the first bytes of an AVI file. The helpers nest to build
 * such files in memory: put32 and putTag write fields, chunk and list wrap them, mainHeader and
 * stream fill the two places that state a size, and avi joins the parts. A table of cases feeds
 * the results, some cut short or altered, to aviFrameSize, and two further tests go through
 * readAviFrameSize and the file system.
 */
#include "videoplayer/core/avi_header.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using videoplayer::core::aviFrameSize;
using Bytes = std::vector<std::byte>;

// Lowest byte first, as RIFF stores numbers: 640 is 0x280 and becomes 80 02 00 00.
void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::byte((v >> (8 * i)) & 0xff));
}
void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::byte(tag[i]));
}
// The stated size leaves out the 8 header bytes and the padding byte that keeps chunks on even
// offsets. Three bytes of data state 3 but take up 8 + 3 + 1 = 12.
Bytes chunk(const char* tag, const Bytes& data) {
    Bytes out;
    putTag(out, tag);
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2)
        out.push_back(std::byte{0});
    return out;
}
Bytes list(const char* type, const std::vector<Bytes>& items) {
    Bytes data;
    putTag(data, type);
    for (const Bytes& item : items)
        data.insert(data.end(), item.begin(), item.end());
    return chunk("LIST", data);
}
// The width sits at byte 32 of the 56 bytes of data and the height at byte 36.
Bytes mainHeader(std::uint32_t width, std::uint32_t height) {
    Bytes data(32, std::byte{0});
    put32(data, width);
    put32(data, height);
    data.resize(56, std::byte{0});
    return chunk("avih", data);
}
// Audio streams get the same layout, so with "auds", 2 and 22050 only the type tag keeps 2 x 22050
// from being read as a picture size. A negative height is stored as its two's complement bits.
Bytes stream(const char* type, std::int32_t width, std::int32_t height) {
    Bytes strh;
    putTag(strh, type);
    strh.resize(56, std::byte{0});
    Bytes strf;
    put32(strf, 40);
    put32(strf, std::uint32_t(width));
    put32(strf, std::uint32_t(height));
    strf.resize(40, std::byte{0});
    return list("strl", {chunk("strh", strh), chunk("strf", strf)});
}
Bytes avi(const std::vector<Bytes>& headerItems, const Bytes& junkBefore = {}) {
    Bytes data;
    putTag(data, "AVI ");
    data.insert(data.end(), junkBefore.begin(), junkBefore.end());
    const Bytes hdrl = list("hdrl", headerItems);
    data.insert(data.end(), hdrl.begin(), hdrl.end());
    const Bytes movi = list("movi", {chunk("00dc", Bytes(10, std::byte{1}))});
    data.insert(data.end(), movi.begin(), movi.end());
    return chunk("RIFF", data);
}

struct Case {
    std::string name;
    Bytes bytes;
    std::optional<QSize> expected;
};

class AviFrameSize : public ::testing::TestWithParam<Case> {};

TEST_P(AviFrameSize, ReadsTheStatedSize) {
    EXPECT_EQ(aviFrameSize(GetParam().bytes), GetParam().expected);
}

// For CutInTheStreamFormat, 12 + 12 + 64 + 12 + 64 passes the RIFF and hdrl heads, avih, the strl
// head and strh. The last 14 are the 8-byte head of strf and 6 bytes of its data, which ends
// halfway through the width at bytes 4 to 7.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, AviFrameSize,
    ::testing::Values(
        Case{"VideoStream", avi({mainHeader(640, 480), stream("vids", 640, 480)}), QSize(640, 480)},
        // The stream's format describes the pictures; the main header may be stale.
        Case{"StreamWinsOverMainHeader", avi({mainHeader(320, 200), stream("vids", 640, 480)}), QSize(640, 480)},
        Case{"AudioStreamFirst", avi({mainHeader(0, 0), stream("auds", 2, 22050), stream("vids", 160, 120)}),
             QSize(160, 120)},
        Case{"TopDownPicture", avi({mainHeader(0, 0), stream("vids", 176, -144)}), QSize(176, 144)},
        Case{"MainHeaderOnly", avi({mainHeader(352, 288)}), QSize(352, 288)},
        Case{"OddSizedChunkBefore", avi({mainHeader(0, 0), stream("vids", 64, 48)}, chunk("JUNK", Bytes(3))),
             QSize(64, 48)},
        Case{"NoVideo", avi({mainHeader(0, 0), stream("auds", 2, 22050)}), std::nullopt},
        Case{"ImplausibleSize", avi({mainHeader(100000, 480)}), std::nullopt},
        Case{"CutInTheStreamFormat", cut(avi({mainHeader(0, 0), stream("vids", 640, 480)}), 12 + 12 + 64 + 12 + 64 + 14),
             std::nullopt},
        Case{"CutButMainHeaderRead", cut(avi({mainHeader(640, 480), stream("vids", 640, 480)}), 12 + 12 + 64 + 20),
             QSize(640, 480)},
        Case{"NotRiff", Bytes(200, std::byte{'x'}), std::nullopt},
        Case{"WaveFile", [] { Bytes b = avi({mainHeader(640, 480)}); b[8] = std::byte{'W'}; return b; }(),
             std::nullopt},
        Case{"Empty", Bytes{}, std::nullopt},
        Case{"HugeChunkSize",
             [] {
                 Bytes b = avi({mainHeader(640, 480)});
                 // The header list claims 4 GiB: the walk stays within what was read.
                 b[16] = b[17] = b[18] = b[19] = std::byte{0xff};
                 return b;
             }(),
             QSize(640, 480)}),
    [](const auto& info) { return info.param.name; });

TEST(ReadAviFrameSize, ReadsTheStartOfAFile) {
    const auto file = std::filesystem::temp_directory_path() / "reelix-aviheader-test.avi";
    const Bytes bytes = avi({mainHeader(0, 0), stream("vids", 320, 240)});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(videoplayer::core::readAviFrameSize(file), QSize(320, 240));
    std::filesystem::remove(file);
    EXPECT_EQ(videoplayer::core::readAviFrameSize(file), std::nullopt);
}

// A pipe without a writer would hold a plain read forever; a device never ends.
TEST(ReadAviFrameSize, NeverReadsAPipeOrADevice) {
    const auto fifo = std::filesystem::temp_directory_path() / ("avi-fifo-" + std::to_string(::getpid()));
    // mkfifo fails if the name exists, so a leftover from an earlier process with the same id goes
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(videoplayer::core::readAviFrameSize(fifo), std::nullopt);
    std::filesystem::remove(fifo);
    EXPECT_EQ(videoplayer::core::readAviFrameSize("/dev/zero"), std::nullopt);
}

} // namespace
