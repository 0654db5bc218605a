#include "launcher/core/csv_table.h"
#include "launcher/core/level_row.h"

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

std::vector<LevelRow> rowsOf(const std::string& bytes) {
    return levelRows(tableOf(bytes));
}

TEST(LevelRows, ColumnNamesIgnoreCaseButTitlesDoNot) {
    std::vector<LevelRow> rows = rowsOf("TITLE,levelname\r\nBase,e1m1\r\nbase,e1m2\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title(), "Base");
    EXPECT_EQ(rows[0].levelName(), "e1m1");
    EXPECT_EQ(rows[0].directory(), ""); // no such column
    const LevelRow* found = findLevel(rows, "base");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->levelName(), "e1m2");
    EXPECT_EQ(findLevel(rows, "BASE"), nullptr);
}

TEST(LevelRows, EveryFieldByItsColumnInAnyOrder) {
    std::vector<LevelRow> rows =
        rowsOf("ScreenFile,DescFile,AuthorFile,LevelName,DirSize,Directory,Title\r\ns,d,a,m,9,dir,T\r\n");
    ASSERT_EQ(rows.size(), 1u);
    const LevelRow& row = rows[0];
    EXPECT_EQ((std::vector<std::string>{row.title(), row.directory(), row.dirSize(), row.levelName(),
                                        row.authorFile(), row.descFile(), row.screenFile()}),
              (std::vector<std::string>{"T", "dir", "9", "m", "a", "d", "s"}));
}

TEST(LevelRows, LookupStopsAtFirstOfDuplicates) {
    std::vector<LevelRow> rows = rowsOf("Title,LevelName\r\nA,1\r\nB,2\r\nB,3\r\n");
    EXPECT_EQ(findLevel(rows, "B"), &rows[1]);
    EXPECT_EQ(findLevel(rows, "B")->levelName(), "2");
}

// A field the row is too short to hold is an error when it is read, not before: the other
// fields of the row and the other rows read as usual.
TEST(LevelRows, ShortRowIsAnErrorWhenItsFieldIsRead) {
    CsvTable table = tableOf("Title,Directory\r\n\r\nA,d\r\nB\r\n");
    std::vector<LevelRow> rows;
    ASSERT_NO_THROW(rows = levelRows(table));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THROW(rows[0].title(), CsvError);
    EXPECT_EQ(rows[0].levelName(), ""); // no such column: no field is read
    EXPECT_EQ(rows[1].directory(), "d");
    EXPECT_EQ(rows[2].title(), "B");
    try {
        rows[2].directory();
        ADD_FAILURE() << "no error";
    } catch (const CsvError& e) {
        EXPECT_STREQ(e.what(), "Row 3 of levels.csv has no field Directory");
    }
    // A search that meets the short row first stops there with the error.
    EXPECT_THROW(findLevel(rows, "A"), CsvError);
}

// A catalogue holds 255 levels: the 256th row and those after it are never found.
TEST(LevelRows, KeepsFirst255RowsAndNoLaterOneIsFound) {
    std::string bytes = "Title\r\n";
    for (int i = 1; i <= 600; ++i)
        bytes += "row" + std::to_string(i) + "\r\n";
    CsvTable table = tableOf(bytes);
    ASSERT_EQ(table.rowCount(), kMaxCsvRows);
    std::vector<LevelRow> rows = levelRows(table);
    ASSERT_EQ(rows.size(), 255u);
    EXPECT_EQ(rows.back().title(), "row255");
    EXPECT_EQ(findLevel(rows, "row255"), &rows[254]);
    EXPECT_EQ(findLevel(rows, "row256"), nullptr);
    EXPECT_EQ(findLevel(rows, "absent"), nullptr);
}

TEST(LevelRows, NoTableHeld) {
    CsvTable table;
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_TRUE(levelRows(table).empty());
    EXPECT_EQ(findLevel({}, "x"), nullptr);
    EXPECT_EQ(LevelRow().title(), ""); // what a title the catalogue lacks reads
    table = tableOf("H\r\na");
    table.close();
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_FALSE(table.columnIndex("H"));
}

TEST(CsvTable, OpenReadsFileAndReplacesTable) {
    TempDir dir;
    writeFile(dir.path() / "a.csv", "Title,Directory\r\nfirst,a\r\n");
    writeFile(dir.path() / "b.csv", "Directory\r\nsecond\r\nthird\r\n");
    CsvTable table;
    table.open(dir.path() / "a.csv");
    table.open(dir.path() / "b.csv");
    std::vector<LevelRow> rows = levelRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].directory(), "second");
    EXPECT_EQ(rows[0].title(), "");
    EXPECT_THROW(table.open(dir.path() / "missing.csv"), CsvError);
}

} // namespace
