/*
 * Pins down the text helpers: case folding that touches only A to Z and leaves other bytes alone,
 * and the splitting of text into lines, driven by a table of inputs and expected results.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(AsciiCase, OnlyAsciiLettersFold) {
    EXPECT_TRUE(common::equalsIgnoringAsciiCase("Id1/PAK0.PAK", "id1/pak0.pak"));
    EXPECT_FALSE(common::equalsIgnoringAsciiCase("id1", "id"));
    EXPECT_FALSE(common::equalsIgnoringAsciiCase("\xC5", "\xE5")); // Å and å are not ASCII
    EXPECT_FALSE(common::equalsIgnoringAsciiCase("[", "{"));       // 0x5B and 0x7B differ by 32 too
    EXPECT_TRUE(common::equalsIgnoringAsciiCase("", ""));
    EXPECT_EQ(common::asciiLowered("Id1/PAK0.PAK \xC5[Z]"), "id1/pak0.pak \xC5[z]");
}

struct SplitCase {
    std::string text;
    Lines lines;
};

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, SplitsAtEveryLineEnd) {
    EXPECT_EQ(common::splitLines(GetParam().text), GetParam().lines);
}

// A final line end opens no further line, and CR LF counts as one end. So "\r\r\n" is a lone CR
// and then a CR LF, giving two empty lines, while "a\n\r" has two ends. The explicit length 7
// keeps the NUL inside the string, where splitting stops.
INSTANTIATE_TEST_SUITE_P(Cases, SplitLines,
                         testing::Values(SplitCase{"", {}}, SplitCase{"one", {"one"}},
                                         SplitCase{"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                         SplitCase{"a\r\n", {"a"}}, SplitCase{"a\n\nb", {"a", "", "b"}},
                                         SplitCase{"\r\r\n", {"", ""}},
                                         SplitCase{std::string("a\nb\0c\nd", 7), {"a", "b"}},
                                         SplitCase{"a\n\r", {"a", ""}}));

} // namespace
