#include "demobrowser/core/detail.h"

#include "common/medium/folder_medium.h"
#include "tests/demobrowser/fixture.h"
#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

namespace {

using demobrowser::core::detailText;

TEST(DetailText, KeepsLongLinesAndLineBreaksWhole) {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += std::string(298, char('a' + i)) + "\r\n";
    ASSERT_GE(text.size(), 1000u);
    EXPECT_EQ(detailText(text), text);
}

TEST(DetailText, ZeroByteEndsItsPieceOnly) {
    // The zero byte drops the rest of its line; the next line is kept.
    EXPECT_EQ(detailText(std::string("ab\0cd\nef\n", 9)), "abef\n");
    // A piece ends after 255 bytes even without a line feed.
    std::string longLine = std::string(255, 'x') + std::string("y\0z", 3) + "\n";
    EXPECT_EQ(detailText(longLine), std::string(255, 'x') + "y");
}

// The detail text of `name` in the demo folder "demo" of a folder medium at `root`.
std::string detailIn(const std::filesystem::path& root, std::string_view name) {
    return demobrowser::core::readDetailFile(common::medium::FolderMedium(root), name, "demo");
}

TEST(DetailText, MissingFileIsEmpty) {
    demobrowser::test::TempDir dir;
    EXPECT_EQ(detailIn(dir.path(), "none.txt"), "");
    demobrowser::test::writeFile(dir.path() / "demo" / "D.txt", "line\r\n");
    EXPECT_EQ(detailIn(dir.path(), "text\\..\\d.TXT"), "line\r\n");
}

TEST(DetailText, PipesAndDevicesAreNeverRead) {
    demobrowser::test::TempDir dir;
    demobrowser::test::makePipe(dir.path() / "demo" / "pipe.txt");
    EXPECT_EQ(detailIn(dir.path(), "pipe.txt"), "");
    EXPECT_EQ(detailIn(dir.path(), "/dev/zero"), "");
    EXPECT_EQ(detailIn(dir.path(), demobrowser::test::upToRoot(dir.path() / "demo", "/dev/zero")), "");
    // A device that would answer if read.
    demobrowser::test::TextDevice device("a detail\n");
    EXPECT_EQ(detailIn(dir.path(), device.path().string()), "");
    EXPECT_EQ(detailIn(dir.path(), "."), "");
}

TEST(DetailText, FileOverTheLimitIsRefused) {
    using demobrowser::core::kDetailFileLimit;
    demobrowser::test::TempDir dir;
    const auto file = dir.path() / "demo" / "d.txt";
    demobrowser::test::writeFile(file, "line\r\n");
    // Zero bytes after the text end their pieces: the text shown is the same.
    std::filesystem::resize_file(file, kDetailFileLimit);
    EXPECT_EQ(detailIn(dir.path(), "d.txt"), "line\r\n");
    std::filesystem::resize_file(file, kDetailFileLimit + 1);
    EXPECT_EQ(detailIn(dir.path(), "d.txt"), "");
}

TEST(DetailText, ReadFromAnImage) {
    testsupport::MemoryMedium image(std::map<std::string, std::string>{{"DEMOS/Marsh/ABOUT.TXT", "marsh\r\n"},
                                                                       {"DEMOS/Tide/t.txt", "tide\n"}});
    EXPECT_EQ(demobrowser::core::readDetailFile(image, "about.txt", "DEMOS/Marsh"), "marsh\r\n");
    image.damaged = {"DEMOS/Tide/t.txt"};
    EXPECT_EQ(demobrowser::core::readDetailFile(image, "t.txt", "DEMOS/Tide"), "");
    EXPECT_EQ(demobrowser::core::readDetailFile(image, "", "DEMOS/Tide"), "");
}

} // namespace
