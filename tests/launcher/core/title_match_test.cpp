/*
 * Checks the lookup of a catalogue title from typed text. Titles are single-byte text while a
 * terminal sends UTF-8, so the cases cover both encodings, letter case, and the suggestions
 * returned when no title fits.
 */
#include "launcher/core/catalogue/title_match.h"

#include <gtest/gtest.h>

namespace launcher::core {
namespace {

// Catalogue titles are Windows-1252 bytes: "Château" has 0xE2, "Déjà" 0xE9 and 0xE0.
const std::vector<std::string> kTitles = {"Harrow Mill", "Low Cray, the Chapel", "Ch\xE2teau \"Noir\"",
                                          "D\xE9j\xE0 Vu", "Gatehouse"};

// The result must be the catalogue's own spelling, not the typed one. In the last case the bytes
// C3 89 are É, which is 0xC9 in Windows-1252 and has to meet the title's 0xE9, é.
TEST(MatchTitle, FindsTheCatalogueTitleFromWhatWasTyped) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"Harrow Mill", "Harrow Mill"},
        {"harrow mill", "Harrow Mill"},
        {"LOW CRAY, THE CHAPEL", "Low Cray, the Chapel"},
        {"Ch\xC3\xA2teau \"Noir\"", "Ch\xE2teau \"Noir\""}, // UTF-8 from the terminal
        {"Ch\xE2teau \"Noir\"", "Ch\xE2teau \"Noir\""},     // the catalogue's own bytes
        {"D\xC3\x89J\xC3\x80 VU", "D\xE9j\xE0 Vu"},         // non-ASCII letters in another case
    };
    for (const Case& c : cases) {
        catalogue::TitleMatch match = catalogue::matchTitle(kTitles, c.typed);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(match.title) << c.typed;
        EXPECT_EQ(*match.title, c.expected) << c.typed;
    }
}

// Ignoring case, both titles fit both texts. Asking for each in turn shows that list order does
// not decide.
TEST(MatchTitle, AnExactTitleWinsOverOneDifferingOnlyInCase) {
    const std::vector<std::string> titles = {"Mill", "MILL"};
    EXPECT_EQ(catalogue::matchTitle(titles, "MILL").title, "MILL");
    EXPECT_EQ(catalogue::matchTitle(titles, "Mill").title, "Mill");
}

// "Gatehose" is one letter short of a title and "chapel" is a piece of one in another case. Text
// near nothing gets no suggestions, and bytes that are not valid UTF-8 simply find no title.
TEST(MatchTitle, AnUnknownTitleNamesTheNearOnes) {
    catalogue::TitleMatch typo = catalogue::matchTitle(kTitles, "Gatehose");
    EXPECT_FALSE(typo.title);
    EXPECT_EQ(typo.near, std::vector<std::string>{"Gatehouse"});
    catalogue::TitleMatch part = catalogue::matchTitle(kTitles, "chapel");
    EXPECT_EQ(part.near, std::vector<std::string>{"Low Cray, the Chapel"});
    EXPECT_TRUE(catalogue::matchTitle(kTitles, "Zzzzzzzzzzzz").near.empty());
    EXPECT_FALSE(catalogue::matchTitle(kTitles, "").title);
    EXPECT_FALSE(catalogue::matchTitle(kTitles, "\xFF\xFE broken").title);
}

} // namespace
} // namespace launcher::core
