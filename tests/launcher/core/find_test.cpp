/*
 * Checks one step of a forward text search: the first exact match at or after a start position, or
 * nothing. A table of cases covers the edges of a single step, and two further tests cover
 * repeated steps and very long text. The search keeps no position itself, so the caller passes the
 * next start each time.
 */
#include "launcher/core/documents/find.h"

#include <gtest/gtest.h>

using launcher::core::documents::findForward;

namespace {

struct FindCase {
    const char* name;
    const char* text;
    const char* needle;
    qsizetype from;
    // Empty means no match, which keeps it apart from a match at position 0.
    std::optional<qsizetype> expected;
};

// In "a Quake and a Quake" the matches lie at 2 and 14; starting at 7, just past the first, gives
// 14.
const FindCase kCases[] = {
    {"found at the start", "Quake maps", "Quake", 0, 0},
    {"found after the start", "a Quake and a Quake", "Quake", 1, 2},
    {"next after a match", "a Quake and a Quake", "Quake", 7, 14},
    {"case matters", "welcome to quake", "Quake", 0, std::nullopt},
    {"caret at the very end", "Quake", "Quake", 5, std::nullopt},
    {"no wrap to the top", "Quake then nothing", "Quake", 1, std::nullopt},
    {"match at from exactly", "xxQuake", "Quake", 2, 2},
    {"empty needle", "Quake", "", 0, std::nullopt},
    {"needle longer than the rest", "Qua", "Quake", 0, std::nullopt},
    {"from past the end", "Quake", "Quake", 9, std::nullopt},
    {"words not considered", "Earthquakes", "quake", 0, 5},
};

class Find : public ::testing::TestWithParam<FindCase> {};

} // namespace

TEST_P(Find, Step) {
    const FindCase& c = GetParam();
    EXPECT_EQ(findForward(QString::fromUtf8(c.text), QString::fromUtf8(c.needle), c.from), c.expected)
        << c.name;
}

// Numbered because the case names contain blanks; the name is printed on failure instead.
INSTANTIATE_TEST_SUITE_P(Cases, Find, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

// Two presses with one occurrence: the second starts at the end of the first match.
TEST(FindSteps, SecondPressAfterTheOnlyMatchFindsNothing) {
    QString text = "the one Quake here";
    auto first = findForward(text, "Quake", 0);
    ASSERT_EQ(first, 8);
    // The match at 8 is five characters long, so the second search starts at 13 and sees only "
    // here".
    EXPECT_EQ(findForward(text, "Quake", *first + 5), std::nullopt);
}

// The old 16-bit buffer stopped at 65,534 characters; the whole document is searched now.
TEST(FindSteps, SearchesPastSixtyFiveThousandCharacters) {
    QString text(200000, u'x');
    text += "Quake";
    EXPECT_EQ(findForward(text, "Quake", 0), 200000);
    // Here the start position itself also lies beyond the 16-bit range.
    EXPECT_EQ(findForward(text, "Quake", 70000), 200000);
}
