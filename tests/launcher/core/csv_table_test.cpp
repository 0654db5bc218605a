/*
 * Checks how the bytes of a comma-separated file become a header and rows, and how those rows
 * become levels that are looked up by title. A parameterised test compares what parseCsv gives for
 * raw bytes with the expected fields. The other tests carry parsed content through a CsvTable into
 * levelRows and findLevel, with the bytes held in memory except in the last test, which opens real
 * files. Between them they fix which input is an error and which reads as empty.
 */
#include "launcher/core/catalogue/csv_table.h"
#include "launcher/core/catalogue/level_row.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using launcher::core::testing::TempDir;
using launcher::core::testing::writeFile;
using namespace std::string_literals;

namespace {

struct ParseCase {
    const char* name;
    // A std::string and not a char pointer, because one case holds a NUL byte in the middle and
    // its length must survive.
    std::string bytes;
    catalogue::CsvRow header;
    std::vector<catalogue::CsvRow> rows;
};

// GoogleTest finds this overload by the argument's type and prints the short name where it would
// otherwise dump the whole struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, GivesHeaderAndRows) {
    const auto& c = GetParam();
    catalogue::CsvContent content = catalogue::parseCsv(c.bytes);
    EXPECT_EQ(content.header, c.header);
    EXPECT_EQ(content.rows, c.rows);
}

// Longer than the 512 characters kept of a line: the last 88 are dropped, and the line after it
// still starts a row of its own.
const std::string k600(600, 'x');

// A carriage return ends a line, with or without a line feed after it. A lone line feed only
// separates fields like a blank, so "a,b\nc,d\n" is one header of four fields. Commas make empty
// fields but blanks do not: "a,,b" has three fields, "one two" has two. Ctrl-Z drops everything
// after it, while a NUL drops only the rest of its own line, so "f" still arrives as a row.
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

// The name given to assign is the one that error messages quote, as in "Row 3 of levels.csv".
catalogue::CsvTable tableOf(const std::string& bytes) {
    catalogue::CsvTable table;
    table.assign(catalogue::parseCsv(bytes), "levels.csv");
    return table;
}

// The table is a temporary that is gone on return, so the callers read rows that have outlived it.
std::vector<catalogue::LevelRow> rowsOf(const std::string& bytes) {
    return catalogue::levelRows(tableOf(bytes));
}

TEST(LevelRows, ColumnNamesIgnoreCaseButTitlesDoNot) {
    std::vector<catalogue::LevelRow> rows = rowsOf("TITLE,levelname\r\nBase,e1m1\r\nbase,e1m2\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title(), "Base");
    EXPECT_EQ(rows[0].levelName(), "e1m1");
    EXPECT_EQ(rows[0].directory(), ""); // no such column
    // The exact match passes over "Base" in the first row and takes the second, which is why e1m2
    // is expected.
    const catalogue::LevelRow* found = catalogue::findLevel(rows, "base");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->levelName(), "e1m2");
    EXPECT_EQ(catalogue::findLevel(rows, "BASE"), nullptr);
}

TEST(LevelRows, EveryFieldByItsColumnInAnyOrder) {
    // The columns stand in the reverse of the order in which they are read below, so a getter that
    // went by position would fail: the first column holds "s", not the title.
    std::vector<catalogue::LevelRow> rows =
        rowsOf("ScreenFile,DescFile,AuthorFile,LevelName,DirSize,Directory,Title\r\ns,d,a,m,9,dir,T\r\n");
    ASSERT_EQ(rows.size(), 1u);
    const catalogue::LevelRow& row = rows[0];
    EXPECT_EQ((std::vector<std::string>{row.title(), row.directory(), row.dirSize(), row.levelName(),
                                        row.authorFile(), row.descFile(), row.screenFile()}),
              (std::vector<std::string>{"T", "dir", "9", "m", "a", "d", "s"}));
}

TEST(LevelRows, LookupStopsAtFirstOfDuplicates) {
    std::vector<catalogue::LevelRow> rows = rowsOf("Title,LevelName\r\nA,1\r\nB,2\r\nB,3\r\n");
    // Comparing addresses shows that the result points into the caller's vector and is no copy, so
    // it is valid only as long as that vector is unchanged.
    EXPECT_EQ(catalogue::findLevel(rows, "B"), &rows[1]);
    EXPECT_EQ(catalogue::findLevel(rows, "B")->levelName(), "2");
}

// A field the row is too short to hold is an error when it is read, not before: the other
// fields of the row and the other rows read as usual.
TEST(LevelRows, ShortRowIsAnErrorWhenItsFieldIsRead) {
    // The blank line becomes a row with no fields, "A,d" is complete, and "B" lacks only its
    // Directory.
    catalogue::CsvTable table = tableOf("Title,Directory\r\n\r\nA,d\r\nB\r\n");
    // Declared outside the macro because the statement given to ASSERT_NO_THROW runs in a scope of
    // its own.
    std::vector<catalogue::LevelRow> rows;
    ASSERT_NO_THROW(rows = catalogue::levelRows(table));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THROW(rows[0].title(), catalogue::CsvError);
    EXPECT_EQ(rows[0].levelName(), ""); // no such column: no field is read
    EXPECT_EQ(rows[1].directory(), "d");
    EXPECT_EQ(rows[2].title(), "B");
    try {
        rows[2].directory();
        ADD_FAILURE() << "no error";
    } catch (const catalogue::CsvError& e) {
        // Rows are counted from 1 without the header, so rows[2] is reported as row 3.
        EXPECT_STREQ(e.what(), "Row 3 of levels.csv has no field Directory");
    }
    // A search that meets the short row first stops there with the error.
    EXPECT_THROW(catalogue::findLevel(rows, "A"), catalogue::CsvError);
}

// A catalogue holds 255 levels: the 256th row and those after it are never found.
TEST(LevelRows, KeepsFirst255RowsAndNoLaterOneIsFound) {
    std::string bytes = "Title\r\n";
    for (int i = 1; i <= 600; ++i)
        bytes += "row" + std::to_string(i) + "\r\n";
    catalogue::CsvTable table = tableOf(bytes);
    // The table's own row limit is checked apart from the 255 rows that levelRows hands on.
    ASSERT_EQ(table.rowCount(), catalogue::kMaxCsvRows);
    std::vector<catalogue::LevelRow> rows = catalogue::levelRows(table);
    ASSERT_EQ(rows.size(), 255u);
    EXPECT_EQ(rows.back().title(), "row255");
    EXPECT_EQ(catalogue::findLevel(rows, "row255"), &rows[254]);
    EXPECT_EQ(catalogue::findLevel(rows, "row256"), nullptr);
    EXPECT_EQ(catalogue::findLevel(rows, "absent"), nullptr);
}

TEST(LevelRows, NoTableHeld) {
    catalogue::CsvTable table;
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_TRUE(catalogue::levelRows(table).empty());
    EXPECT_EQ(catalogue::findLevel({}, "x"), nullptr);
    EXPECT_EQ(catalogue::LevelRow().title(), ""); // what a title the catalogue lacks reads
    // Closing a filled table must bring it back to the state of one that never held anything: no
    // rows and no columns.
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
    catalogue::CsvTable table;
    table.open(dir.path() / "a.csv");
    table.open(dir.path() / "b.csv");
    std::vector<catalogue::LevelRow> rows = catalogue::levelRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].directory(), "second");
    // Only a.csv had a Title column, so an empty title shows that the second open replaced the
    // header as well as the rows.
    EXPECT_EQ(rows[0].title(), "");
    EXPECT_THROW(table.open(dir.path() / "missing.csv"), catalogue::CsvError);
}

} // namespace
