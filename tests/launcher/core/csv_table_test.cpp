#include "launcher/core/csv_table.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using launcher::core::testing::TempDir;
using launcher::core::testing::writeFile;
using namespace std::string_literals;

namespace {

struct ParseCase {
    const char* name;
    std::string bytes;
    CsvRow header;
    std::vector<CsvRow> rows;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, GivesHeaderAndRows) {
    const auto& c = GetParam();
    CsvContent content = parseCsv(c.bytes);
    EXPECT_EQ(content.header, c.header);
    EXPECT_EQ(content.rows, c.rows);
}

const std::string k600(600, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvParse,
    ::testing::Values(
        ParseCase{"HeaderOnly", "Title,Directory\r\n", {"Title", "Directory"}, {}},
        ParseCase{"EmptyFile", "", {}, {}},
        ParseCase{
            "LongLineKeeps512", "H\r\n" + k600 + "\r\nnext", {"H"}, {{std::string(512, 'x')}, {"next"}}},
        ParseCase{"TrailingComma", "H\r\na,b,", {"H"}, {{"a", "b", ""}}},
        ParseCase{"EmptyBetweenCommas", "H\r\na,,b", {"H"}, {{"a", "", "b"}}},
        ParseCase{"LeadingComma", "H\r\n,a", {"H"}, {{"", "a"}}},
        ParseCase{"BlankSplitsUnquoted", "H\r\none two,three", {"H"}, {{"one", "two", "three"}}},
        ParseCase{"BlanksAroundCommas", "H\r\n \t a ,  b  ", {"H"}, {{"a", "b"}}},
        ParseCase{"QuotedKeepsCommaAndBlank", "H\r\n\"a, b\",c", {"H"}, {{"a, b", "c"}}},
        ParseCase{"DoubledQuotes", "H\r\n\"say \"\"hi\"\"\"", {"H"}, {{"say \"hi\""}}},
        ParseCase{"QuoteThenText", "H\r\n\"ab\"cd,e", {"H"}, {{"ab", "cd", "e"}}},
        ParseCase{"UnclosedQuote", "H\r\n\"abc, d", {"H"}, {{"abc, d"}}},
        ParseCase{"QuoteInsideUnquoted", "H\r\nab\"c", {"H"}, {{"ab\"c"}}},
        ParseCase{"BlankLineIsEmptyRow", "H\r\n\r\nx", {"H"}, {{}, {"x"}}},
        ParseCase{"LineFeedOnlyIsOneLine", "a,b\nc,d\n", {"a", "b", "c", "d"}, {}},
        ParseCase{"CarriageReturnAlone", "h\rx\ry", {"h"}, {{"x"}, {"y"}}},
        ParseCase{"FinalLineEndAddsNoRow", "h\r\nx\r\n", {"h"}, {{"x"}}},
        ParseCase{"CtrlZEndsFile", "h\r\nx\x1ay\r\nz", {"h"}, {{"x"}}},
        ParseCase{"NulEndsLineText", "h\r\nab\0cd,e\r\nf"s, {"h"}, {{"ab"}, {"f"}}},
        ParseCase{"HighBytesKept", "T\r\ncaf\xe9,\xff", {"T"}, {{"caf\xe9", "\xff"}}}),
    [](const auto& info) { return std::string(info.param.name); });

CsvTable tableOf(const std::string& bytes) {
    CsvTable table;
    table.assign(parseCsv(bytes), "levels.csv");
    return table;
}

TEST(CsvTable, ColumnNamesIgnoreCaseButValuesDoNot) {
    CsvTable table = tableOf("Title,LevelName\r\nBase,e1m1\r\nbase,e1m2\r\n");
    table.first();
    EXPECT_EQ(table.fieldByName("TITLE"), "Base");
    EXPECT_EQ(table.fieldByName("levelname"), "e1m1");
    EXPECT_EQ(table.fieldByName("Missing"), "");
    table.locate("Title", "base");
    EXPECT_EQ(table.fieldByName("LevelName"), "e1m2");
    table.locate("Title", "BASE");
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.fieldByName("Title"), "");
}

TEST(CsvTable, LocateStopsAtFirstOfDuplicates) {
    CsvTable table = tableOf("Title,N\r\nA,1\r\nB,2\r\nB,3\r\n");
    table.locate("title", "B");
    EXPECT_EQ(table.cursor(), 1);
    EXPECT_EQ(table.fieldByName("N"), "2");
}

TEST(CsvTable, ShortRowIsAnError) {
    CsvTable table = tableOf("Title,Directory\r\n\r\nA,d\r\n");
    table.first();
    EXPECT_THROW(table.fieldByName("Title"), CsvError);
    EXPECT_EQ(table.fieldByName("Nothing"), ""); // no such column: no field is read
    table.next();
    EXPECT_EQ(table.fieldByName("Directory"), "d");
    // A search that meets the short row first stops there with the error.
    EXPECT_THROW(table.locate("Title", "A"), CsvError);
}

TEST(CsvTable, CursorWrapsAfter255) {
    CsvTable table = tableOf("H\r\nx");
    for (int i = 0; i < 255; ++i)
        table.next();
    EXPECT_EQ(table.cursor(), 255);
    EXPECT_TRUE(table.eof());
    table.next();
    EXPECT_EQ(table.cursor(), 0);
    EXPECT_FALSE(table.eof());
}

TEST(CsvTable, KeepsFirst255RowsAndEveryWalkEnds) {
    std::string bytes = "Title\r\n";
    for (int i = 1; i <= 600; ++i)
        bytes += "row" + std::to_string(i) + "\r\n";
    CsvTable table = tableOf(bytes);
    ASSERT_EQ(table.content().rows.size(), kMaxCsvRows);
    int walked = 0;
    for (table.first(); !table.eof() && walked < 1000; table.next())
        ++walked;
    EXPECT_EQ(walked, 255);
    table.locate("Title", "row255");
    EXPECT_EQ(table.cursor(), 254);
    table.locate("Title", "row256");
    EXPECT_TRUE(table.eof());
    table.locate("Title", "absent");
    EXPECT_TRUE(table.eof());
}

TEST(CsvTable, NoTableHeld) {
    CsvTable table;
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.fieldByName("Title"), "");
    table.locate("Title", "x");
    EXPECT_TRUE(table.eof());
    table = tableOf("H\r\na");
    table.close();
    EXPECT_FALSE(table.isOpen());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.cursor(), 0);
}

TEST(CsvTable, OpenReadsFileAndReplacesTable) {
    TempDir dir;
    writeFile(dir.path() / "a.csv", "Title\r\nfirst\r\n");
    writeFile(dir.path() / "b.csv", "Name\r\nsecond\r\nthird\r\n");
    CsvTable table;
    table.open(dir.path() / "a.csv");
    table.next();
    table.open(dir.path() / "b.csv");
    EXPECT_EQ(table.cursor(), 0);
    EXPECT_EQ(table.fieldByName("Name"), "second");
    EXPECT_EQ(table.fieldByName("Title"), "");
    EXPECT_THROW(table.open(dir.path() / "missing.csv"), CsvError);
}

} // namespace
