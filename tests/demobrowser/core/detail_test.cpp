#include "demobrowser/core/detail.h"

#include "tests/demobrowser/fixture.h"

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

TEST(DetailText, MissingFileIsEmpty) {
    demobrowser::test::TempDir dir;
    EXPECT_EQ(demobrowser::core::readDetailFile(dir.path() / "none.txt"), "");
    demobrowser::test::writeFile(dir.path() / "d.txt", "line\r\n");
    EXPECT_EQ(demobrowser::core::readDetailFile(dir.path() / "d.txt"), "line\r\n");
}

} // namespace
