/*
 * Checks how profile values are read, first from text in memory and then from files. One
 * parameterised test runs over a table whose rows give a text, a section, a key and the expected
 * value. The later tests go through readProfileString, where an absent, special or oversized file
 * gives an empty string, the same answer as a missing key. A caller therefore cannot tell these
 * situations apart by the value.
 */
#include "demobrowser/core/ini.h"

#include "tests/demobrowser/fixture.h"

#include <gtest/gtest.h>

namespace {

using demobrowser::core::profileValue;

// The name also becomes the end of the test's name, so it must be unique among the cases and hold
// only letters, digits and underscores.
struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
    // GoogleTest finds this function by the argument's type and prints the name for a failing
    // case, not the raw bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ProfileValue : public ::testing::TestWithParam<Case> {};

TEST_P(ProfileValue, ReadsAsTheSystemReadsIt) {
    const Case& c = GetParam();
    EXPECT_EQ(profileValue(c.text, c.section, c.key), c.expected);
}

// Blanks go before quotes: in quotesInsideKept the outer blanks are trimmed first, then one pair
// of quotes is removed, and the blanks inside stay. A section ends at the next header even if that
// repeats its name, so firstSectionWins finds no appname.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileValue,
    ::testing::Values(
        Case{"plain", "[setup]\nappname=Demo\n", "setup", "appname", "Demo"},
        Case{"sectionAndKeyIgnoreCase", "[SeTuP]\r\nAppName=Demo\r\n", "setup", "APPNAME", "Demo"},
        Case{"blanksAroundKeyAndValue", "[setup]\n  appname \t=   Big Demo  \t\r\n", "setup", "appname",
             "Big Demo"},
        Case{"doubleQuotes", "[setup]\nappname=\"a b\"\n", "setup", "appname", "a b"},
        Case{"singleQuotes", "[setup]\nappname='a'\n", "setup", "appname", "a"},
        Case{"quotesInsideKept", "[setup]\nappname= \" a \" \n", "setup", "appname", " a "},
        Case{"onlyOnePairRemoved", "[setup]\nappname=\"\"a\"\"\n", "setup", "appname", "\"a\""},
        Case{"mismatchedQuotesKept", "[setup]\nappname=\"a b'\n", "setup", "appname", "\"a b'"},
        Case{"loneQuoteKept", "[setup]\nappname=\"\n", "setup", "appname", "\""},
        Case{"onlyBlanksIsAbsent", "[setup]\nappname=   \t\n", "setup", "appname", ""},
        Case{"cutTo255", "[setup]\nappname=" + std::string(300, 'x') + "\n", "setup", "appname",
             std::string(255, 'x')},
        Case{"otherSectionIgnored", "[other]\nappname=No\n[setup]\nrun=go\n", "setup", "appname", ""},
        Case{"keyAfterSectionEnds", "[setup]\nrun=go\n[other]\nappname=No\n", "setup", "appname", ""},
        Case{"firstSectionWins", "[setup]\nrun=a\n[setup]\nappname=second\n", "setup", "appname", ""},
        Case{"firstKeyWins", "[setup]\nrun=a\nrun=b\n", "setup", "run", "a"},
        Case{"equalsInValue", "[setup]\nrun=demo.exe /x=1\n", "setup", "run", "demo.exe /x=1"},
        Case{"lineWithoutEquals", "[setup]\nrun\nrun=ok\n", "setup", "run", "ok"},
        Case{"noSection", "appname=Demo\n", "setup", "appname", ""},
        Case{"missingKey", "[setup]\nappname=Demo\n", "setup", "icon", ""},
        Case{"keyIsNotPrefix", "[setup]\nappnamex=Demo\n", "setup", "appname", ""},
        Case{"noNewlineAtEnd", "[setup]\nicon=a.ico", "setup", "icon", "a.ico"},
        Case{"bytesKept", "[setup]\nappname=Caf\xE9\n", "setup", "appname", "Caf\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadProfileString, MissingFileReadsEmpty) {
    demobrowser::test::TempDir dir;
    EXPECT_EQ(demobrowser::core::readProfileString(dir.path() / "none.ini", "setup", "appname"), "");
}

TEST(ReadProfileString, ReadsTheFile) {
    demobrowser::test::TempDir dir;
    // The value starts with a quote but ends in x, so no enclosing pair is removed.
    demobrowser::test::writeFile(dir.path() / "d.ini", "[Setup]\r\nRun = 'go.sh' -x\r\n");
    EXPECT_EQ(demobrowser::core::readProfileString(dir.path() / "d.ini", "setup", "run"), "'go.sh' -x");
}

TEST(ReadProfileString, PipesAndDevicesAreNeverRead) {
    demobrowser::test::TempDir dir;
    // A blocking open of this pipe would wait for a writer and hang the test.
    demobrowser::test::makePipe(dir.path() / "pipe.ini");
    EXPECT_EQ(demobrowser::core::readProfileString(dir.path() / "pipe.ini", "setup", "run"), "");
    EXPECT_EQ(demobrowser::core::readProfileString("/dev/zero", "setup", "run"), "");
    // A device that would answer if read.
    demobrowser::test::TextDevice device("[setup]\nrun=go.sh\n");
    EXPECT_EQ(demobrowser::core::readProfileString(device.path(), "setup", "run"), "");
}

TEST(ReadProfileString, FileOverTheLimitReadsEmpty) {
    using demobrowser::core::kDescriptionFileLimit;
    demobrowser::test::TempDir dir;
    const auto file = dir.path() / "d.ini";
    demobrowser::test::writeFile(file, "[setup]\nrun=go.sh\n");
    // Growing the file adds zero bytes after the last newline, so the run line stays intact. A
    // file of exactly the limit is still read; one byte more gives nothing at all, not a shortened
    // text.
    std::filesystem::resize_file(file, kDescriptionFileLimit);
    EXPECT_EQ(demobrowser::core::readProfileString(file, "setup", "run"), "go.sh");
    std::filesystem::resize_file(file, kDescriptionFileLimit + 1);
    EXPECT_EQ(demobrowser::core::readProfileString(file, "setup", "run"), "");
}

} // namespace
