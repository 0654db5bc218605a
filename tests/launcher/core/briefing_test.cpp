/*
 * Checks how a briefing text is cut into lines and how those lines scroll up through a box.
 * splitLines() makes the lines, scrollLines() puts empty ones in front, visibleRows() gives the
 * rows to draw at a pixel offset, and runOut() says when the text has left the box. The expected
 * positions follow one rule: line n stands at y = 21 * n - offset.
 */
#include "launcher/core/documents/briefing.h"

#include "common/text.h"

#include <gtest/gtest.h>

namespace b = launcher::core::documents::briefing;

namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

const SplitCase kSplitCases[] = {
    {"empty", "", {}},
    {"one line without end", "one", {"one"}},
    {"crlf", "a\r\nb\r\n", {"a", "b"}},
    {"lone cr and lf", "a\rb\nc", {"a", "b", "c"}},
    {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
    {"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
    {"only a line end", "\r\n", {""}},
    {"zero byte ends the text", std::string("a\nb\0c\nd", 7), {"a", "b"}},
    {"bytes kept as they are", "caf\xe9", {"caf\xe9"}},
};

class Split : public ::testing::TestWithParam<SplitCase> {};

} // namespace

TEST_P(Split, Lines) {
    EXPECT_EQ(common::splitLines(GetParam().text), GetParam().lines) << GetParam().name;
}

// Cases are named by index because their own names contain spaces, which GoogleTest does not
// accept in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Briefing, SevenEmptyLinesInFront) {
    auto lines = b::scrollLines("first\r\nsecond");
    ASSERT_EQ(lines.size(), 9u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[7], "first");
    EXPECT_EQ(lines[8], "second");
}

TEST(Briefing, Geometry) {
    EXPECT_EQ(b::LinePitch, 21);
    // Whole-number division: eight full lines fit, and a remainder is allowed.
    EXPECT_EQ(b::BoxHeight / b::LinePitch, 8);
}

TEST(Briefing, FirstStepDrawsTheFirstLineLowInTheBox) {
    // The show handler's step runs at offset 1.
    auto rows = b::visibleRows(1, 8);
    ASSERT_EQ(rows.size(), 8u); // lines 0..7 of 8; the ninth row has no line
    EXPECT_EQ(rows.back().line, 7u);
    EXPECT_EQ(rows.back().y, 146);
    EXPECT_EQ(rows.front().y, -1);
}

TEST(Briefing, RowsMoveUpOnePixelAStep) {
    auto at = [](int offset) {
        for (const auto& r : b::visibleRows(offset, 20))
            if (r.line == 7)
                return r.y;
        return -1000;
    };
    EXPECT_EQ(at(1), 146);
    EXPECT_EQ(at(2), 145);
    EXPECT_EQ(at(21), 126);
    EXPECT_EQ(at(22), 125);
    auto rows = b::visibleRows(21, 20);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.front().line, 1u);
    EXPECT_EQ(rows.front().y, 0);
    EXPECT_EQ(rows.back().y, 168);
}

TEST(Briefing, RunsOutAfterNTimesPitchSteps) {
    struct Case {
        std::size_t n;
        int lastStep;
    };
    // The last step is the line count times 21, for example 8 * 21 = 168; one step earlier the
    // last line still has a pixel row left.
    for (Case c : {Case{7, 147}, Case{8, 168}, Case{10, 210}}) {
        EXPECT_FALSE(b::runOut(c.lastStep - 1, c.n)) << c.n;
        EXPECT_TRUE(b::runOut(c.lastStep, c.n)) << c.n;
    }
    // The last of 8 lines is then at 147 - 168 = -21, wholly above the box.
    EXPECT_TRUE(b::visibleRows(168, 8).empty());
}
