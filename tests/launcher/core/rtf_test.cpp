/*
 * Feeds short RTF strings and files saved by real writers through rtf::parse and checks the
 * paragraphs, runs and formats that come out. Text is compared as a whole, while formats are
 * checked on the run that holds a distinctive letter or word. Two tests go on to rtf::render and
 * look at the blocks of the resulting QTextDocument. The text and nesting suites are driven by
 * tables, so a new case there is one more row. The tests share no changing state and can run in
 * any order.
 */
#include "launcher/core/rtf/rtf_reader.h"
#include "launcher/core/rtf/rtf_render.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rtf = launcher::core::rtf;

namespace {

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps line ends and escaped bytes exactly as they lie on disk, so the parser
    // sees the same input on each platform.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path dataFolder() {
    // Not __FILE__: a compiler cache may make it relative to the build folder.
    return std::filesystem::path(GRIMVALE_TEST_SOURCES) / "core" / "data" / "rtf";
}

// The run holding `word`, or nullptr.
const rtf::Run* runWith(const rtf::Document& doc, const QString& word) {
    // Searches in document order and returns the first match, so a word should be chosen whose
    // first appearance is the one meant. The whole word must lie within one run: a format change
    // in the middle of it gives nullptr. The pointer leads into doc and is valid only while doc
    // lives unchanged.
    for (const auto& p : doc.paragraphs)
        for (const auto& r : p.runs)
            if (r.text.contains(word))
                return &r;
    return nullptr;
}

struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* text; // paragraphs joined with '\n'
};

// Some rows worked through: in "bin data is skipped" the three bytes after the delimiter space,
// "}{\", are data, so the "b" that follows is text and no group was closed. In "unicode negative"
// -3913 + 65536 = 61623, which is 0xF0B7. In "uc restored at group end" the inner group skips "a"
// and "b"; outside it the count is one again, so "c" is skipped and "d" stays.
const TextCase kTextCases[] = {
    {"plain words", R"({\rtf1 Hello world})", u"Hello world"},
    {"paragraphs", R"({\rtf1 one\par two\par three})", u"one\ntwo\nthree"},
    {"trailing par adds no paragraph", R"({\rtf1 one\par})", u"one"},
    {"empty paragraph kept", R"({\rtf1 one\par\par two})", u"one\n\ntwo"},
    {"line and tab", R"({\rtf1 a\line b\tab c})", u"a\u2028b\tc"},
    {"escaped hex cp1252", R"({\rtf1 caf\'e9 \'80})", u"caf\u00e9 \u20ac"},
    {"escaped syntax characters", R"({\rtf1 \{a\}\\})", u"{a}\\"},
    {"unicode with one fallback", R"({\rtf1 \u937?x})", u"\u03a9x"},
    {"unicode negative", R"({\rtf1 \u-3913?})", u"\uf0b7"},
    {"unicode fallback as hex", R"({\rtf1 caf\u233\'e9!})", u"caf\u00e9!"},
    {"uc2 skips two", R"({\rtf1\uc2 \u937ab c})", u"\u03a9 c"},
    {"uc2 counts a hex escape as one", R"({\rtf1\uc2 \u937\'41\'42c})", u"\u03a9c"},
    {"uc0 skips nothing", R"({\rtf1\uc0 \u937 x})", u"\u03a9x"},
    {"fallback ends at a group end", R"({\rtf1\uc3 {\u937}xyz})", u"\u03a9xyz"},
    {"uc restored at group end", R"({\rtf1 {\uc2 \u937ab}\u937cd})", u"\u03a9\u03a9d"},
    {"bin data is skipped", "{\\rtf1 a\\bin3 }{\\b}", u"ab"},
    {"bin beyond the end", R"({\rtf1 a\bin999 xyz)", u"a"},
    {"starred destination skipped", R"({\rtf1 a{\*\foo hidden {nested}}b})", u"ab"},
    {"known destinations skipped",
     R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}{\*\listtable x}{\pict 0a0b}{\header h}a})", u"a"},
    {"unknown control words ignored", R"({\rtf1 \foo12 a\bar b})", u"ab"},
    {"field keeps its result",
     R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt the site}} now})", u"see the site now"},
    {"old field instruction skipped", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 7}}})", u"7"},
    {"font table is not text", R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Courier;}}x})", u"x"},
    {"colour table is not text", R"({\rtf1{\colortbl;\red255\green0\blue0;}x})", u"x"},
    {"unbalanced closing braces", R"({\rtf1 a}}}b)", u"a"},
    {"unterminated file", R"({\rtf1 {\b a\par b)", u"a\nb"},
    {"cut inside a control word", R"({\rtf1 a\u)", u"a"},
    {"cut inside a hex escape", R"({\rtf1 a\')", u"a"},
    {"raw line ends are not text", "{\\rtf1 a\r\nb\n}", u"ab"},
    {"escaped line end is a paragraph", "{\\rtf1 a\\\nb}", u"a\nb"},
    {"symbols", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~})",
     u"\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u00a0"},
    {"table cells and rows", R"({\rtf1 \trowd a\cell b\cell\row c})", u"a\tb\nc"},
    {"listtext is shown", R"({\rtf1{\listtext 1.\tab}item})", u"1.\titem"},
    {"control word delimiter space consumed", R"({\rtf1\b bold\b0  plain})", u"bold plain"},
    {"huge parameter", R"({\rtf1\fs99999999999999999 a\u99999999999 b})", u"a\uffff"},
};

} // namespace

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, Reads) {
    const TextCase& c = GetParam();
    EXPECT_EQ(rtf::parse(c.rtf).plainText(), QString::fromUtf16(c.text)) << c.name;
}

// Test names may not contain spaces, so the row's index is used and the readable name is printed
// on failure instead. A row inserted in the middle renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(Cases, RtfText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Rtf, RecognisesRichText) {
    EXPECT_TRUE(rtf::isRtf("{\\rtf1 x}"));
    // The signature must start at the very first byte; even one leading space makes it plain text.
    EXPECT_FALSE(rtf::isRtf(" {\\rtf1 x}"));
    EXPECT_FALSE(rtf::isRtf("Plain text"));
    EXPECT_FALSE(rtf::isRtf(""));
}

TEST(Rtf, GroupRestoresFormatAtItsEnd) {
    auto doc = rtf::parse(R"({\rtf1 a{\b b{\i c}d}e\b f\b0 g\i h\i0\ul i\ul0 j})");
    // Dereferences without a null check, so each letter asked for must occur in the text. The
    // letters a to j occur once each, which makes the first match the only one.
    auto fmt = [&](const char* w) { return runWith(doc, w)->format; };
    EXPECT_FALSE(fmt("a").bold);
    EXPECT_TRUE(fmt("b").bold);
    EXPECT_TRUE(fmt("c").bold);
    EXPECT_TRUE(fmt("c").italic);
    EXPECT_TRUE(fmt("d").bold);
    // Closing the innermost group drops the italic set there but keeps the bold of the group
    // around it.
    EXPECT_FALSE(fmt("d").italic);
    EXPECT_FALSE(fmt("e").bold);
    EXPECT_TRUE(fmt("f").bold);
    EXPECT_FALSE(fmt("g").bold);
    EXPECT_TRUE(fmt("h").italic);
    EXPECT_TRUE(fmt("i").underline);
    EXPECT_FALSE(fmt("j").underline);
}

TEST(Rtf, PlainAndPardReset) {
    auto doc = rtf::parse(R"({\rtf1\qc\b\fs40 a\par\pard\plain b})");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    // The first paragraph keeps its centring because it was finished by \par before \pard reset
    // the paragraph format.
    EXPECT_EQ(doc.paragraphs[0].format.alignment, rtf::Alignment::Centre);
    EXPECT_EQ(doc.paragraphs[1].format.alignment, rtf::Alignment::Left);
    EXPECT_EQ(runWith(doc, "a")->format.halfPoints, 40);
    EXPECT_TRUE(runWith(doc, "a")->format.bold);
    // Comparing with a default CharFormat shows that \plain clears the whole character format, not
    // just the bold and size set above.
    EXPECT_EQ(runWith(doc, "b")->format, rtf::CharFormat{});
}

TEST(Rtf, FontAndColourTables) {
    // The fonts come in three shapes: a plain entry, one with a nested \falt group whose text must
    // stay out of the name, and one without braces of its own, ended by the semicolon. The colour
    // table opens with an empty entry, which takes index 0, so \cf1 is red and \cf2 is blue.
    auto doc =
        rtf::parse(R"({\rtf1\deff1{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fmodern Courier)"
                   R"( New{\*\falt Courier};}\f2\fswiss Arial;}{\colortbl;\red255\green0\blue0;\red0\green0)"
                   R"(\blue255;}\f0\cf2 x{\f2\cf1 y}})");
    ASSERT_EQ(doc.fonts.size(), 3u);
    EXPECT_EQ(doc.fonts[0].name, "Times New Roman");
    EXPECT_EQ(doc.fonts[0].family, rtf::FontFamily::Roman);
    EXPECT_EQ(doc.fonts[1].name, "Courier New");
    EXPECT_EQ(doc.fonts[1].family, rtf::FontFamily::Modern);
    EXPECT_EQ(doc.fonts[2].name, "Arial");
    EXPECT_EQ(doc.defaultFont, 1);
    ASSERT_EQ(doc.colours.size(), 3u);
    EXPECT_FALSE(doc.colours[0].isValid());
    EXPECT_EQ(doc.colours[1], QColor(255, 0, 0));
    EXPECT_EQ(doc.colours[2], QColor(0, 0, 255));
    EXPECT_EQ(runWith(doc, "x")->format.font, 0);
    EXPECT_EQ(runWith(doc, "x")->format.colour, 2);
    EXPECT_EQ(runWith(doc, "y")->format.font, 2);
    EXPECT_EQ(runWith(doc, "y")->format.colour, 1);
}

TEST(Rtf, HexEscapesFollowTheFontCharset) {
    // The same kind of escape is decoded by the current font: E9 is U+00E9 under \f0 but U+0439
    // under charset 204, and E1 is U+03B1 under charset 161. The last E9 shows that the group's
    // end brings the earlier decoding back.
    auto doc =
        rtf::parse(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}{\f2\fcharset161 Greek;}})"
                   R"(\f0\'e9 {\f1\'e9\'f2} {\f2\'e1} \'e9})");
    EXPECT_EQ(doc.plainText(), QString::fromUtf16(u"\u00e9 \u0439\u0442 \u03b1 \u00e9"));
}

TEST(Rtf, SymbolFontBulletOfOldLists) {
    // Byte B7 is a bullet in the Symbol font and a middle dot elsewhere. The font is chosen inside
    // the \pntext group, so the second B7, after that group, is the middle dot.
    auto doc =
        rtf::parse(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\pntext\f1\'b7\tab}item \'b7})");
    EXPECT_EQ(doc.plainText(), QString::fromUtf16(u"\u2022\titem \u00b7"));
}

TEST(Rtf, AnsiCodepageOfTheDocument) {
    // No font table is given here, so the code page named by \ansicpg decides how the byte is
    // read.
    auto doc = rtf::parse(R"({\rtf1\ansi\ansicpg1251 \'e9})");
    EXPECT_EQ(doc.plainText(), QString::fromUtf16(u"\u0439"));
}

TEST(Rtf, MultiByteCodepageKeepsACharacterTogether) {
    // Bytes 82 and A0 form one character in Shift-JIS. They arrive as two escapes, so they have to
    // be gathered before decoding; decoded singly they could not give U+3042.
    auto doc = rtf::parse(R"({\rtf1{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0\'82\'a0})");
    EXPECT_EQ(doc.plainText(), QString::fromUtf16(u"\u3042"));
}

TEST(Rtf, ParagraphFormatAtTheParagraphEnd) {
    // \par stands inside the group, so the paragraph must take its format there, before the
    // closing brace restores the defaults that "b" then gets.
    auto doc = rtf::parse(R"({\rtf1{\pard\qr\li720\fi-360\sb120\sa240 a\par}b})");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const auto& f = doc.paragraphs[0].format;
    EXPECT_EQ(f.alignment, rtf::Alignment::Right);
    EXPECT_EQ(f.leftTwips, 720);
    EXPECT_EQ(f.firstLineTwips, -360);
    EXPECT_EQ(f.beforeTwips, 120);
    EXPECT_EQ(f.afterTwips, 240);
    EXPECT_EQ(doc.paragraphs[1].format.alignment, rtf::Alignment::Left);
}

TEST(Rtf, RendersFormattedBlocks) {
    auto doc = rtf::parse(R"({\rtf1{\fonttbl{\f0\fswiss Liberation Sans;}}{\colortbl;\red255\green0\blue0;})"
                          R"(\qc\f0\fs36\b Title\par\pard\plain{\cf1\i red} text})");
    QTextDocument out;
    rtf::render(doc, out);
    ASSERT_EQ(out.blockCount(), 2);
    QTextBlock title = out.firstBlock();
    EXPECT_EQ(title.text(), "Title");
    // The alignment value can also carry vertical flags; the mask leaves the horizontal part to
    // compare.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCharFormat tf = title.begin().fragment().charFormat();
    EXPECT_EQ(tf.fontWeight(), QFont::Bold);
    // \fs counts half points, so 36 becomes 18 points.
    EXPECT_DOUBLE_EQ(tf.fontPointSize(), 18.0);
    EXPECT_EQ(tf.fontFamilies().toStringList(), QStringList{"Liberation Sans"});
    QTextBlock body = title.next();
    EXPECT_EQ(body.text(), "red text");
    // "red" differs in format from " text", so it is a fragment of its own and the first one in
    // the block.
    QTextCharFormat rf = body.begin().fragment().charFormat();
    EXPECT_TRUE(rf.fontItalic());
    EXPECT_EQ(rf.foreground().color(), QColor(255, 0, 0));
}

// The real writers' files: the text shown is the writer's own plain-text export,
// paragraph by paragraph, with list markers and table spacing aside.
namespace {

// Brings both sides to a common form: "1.\titem" becomes "item", and "Name\tWhat" becomes the two
// entries "Name" and "What". Blank cells are dropped, so extra tabs do not matter.
QStringList comparable(const QStringList& paragraphs) {
    static const QRegularExpression marker(QStringLiteral(R"(^\s*(\d+\.|\x{2022})\s*)"));
    QStringList out;
    for (QString p : paragraphs) {
        // The marker has to go before the split at tabs, or a number followed by a tab would
        // become an entry of its own.
        p.remove(marker);
        p.replace(QChar(0x2028), u'\n');
        const QStringList cells = p.split(u'\t');
        bool any = false;
        for (const QString& cell : cells)
            if (!cell.trimmed().isEmpty()) {
                out << cell.trimmed();
                any = true;
            }
        // A blank paragraph still yields one empty entry, so a lost or added blank paragraph shows
        // up as a difference.
        if (!any)
            out << QString();
    }
    return out;
}

class RealWriters : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(RealWriters, TextMatchesTheWritersExport) {
    std::string name = GetParam();
    auto doc = rtf::parse(readFile(dataFolder() / (name + ".rtf")));
    QString expected = QString::fromUtf8(readFile(dataFolder() / (name + ".txt")));
    // A leading byte order mark would otherwise count as text of the first paragraph.
    if (expected.startsWith(QChar(0xFEFF)))
        expected.remove(0, 1);
    QStringList expectedLines = expected.split(u'\n');
    // The line end that closes the export leaves empty strings after the split, which stand for no
    // paragraph.
    while (!expectedLines.isEmpty() && expectedLines.back().isEmpty())
        expectedLines.pop_back();
    QStringList shown;
    for (const auto& p : doc.paragraphs)
        shown << p.text();
    EXPECT_EQ(comparable(shown), comparable(expectedLines));
}

INSTANTIATE_TEST_SUITE_P(Files, RealWriters,
                         ::testing::Values("help-pandoc", "help-writer", "websites-writer"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // Hyphens are not allowed in test names, so "help-pandoc" is listed
                             // as "help_pandoc".
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST(RealWriterFiles, BoldWordsAreBold) {
    // Only the first run holding a word is examined, so each word listed must have the expected
    // weight where it first appears, and must not be split between runs.
    struct Expect {
        const char* file;
        std::vector<const char*> bold;
        std::vector<const char*> notBold;
    };
    const Expect files[] = {
        {"help-pandoc",
         {"level pack", "Display Levels", "12 MB", "Run Quake", "Troubleshooting"},
         {"Welcome", "install"}},
        {"help-writer",
         {"level pack", "Display Levels", "12 MB", "Run Quake", "Troubleshooting"},
         {"Welcome", "install"}},
        {"websites-writer", {"maps", "Name", "What it is"}, {"tools", "news", "The community"}},
    };
    for (const Expect& e : files) {
        auto doc = rtf::parse(readFile(dataFolder() / (std::string(e.file) + ".rtf")));
        for (const char* w : e.bold) {
            const rtf::Run* r = runWith(doc, w);
            ASSERT_NE(r, nullptr) << e.file << ": " << w;
            EXPECT_TRUE(r->format.bold) << e.file << ": " << w;
        }
        for (const char* w : e.notBold) {
            const rtf::Run* r = runWith(doc, w);
            ASSERT_NE(r, nullptr) << e.file << ": " << w;
            EXPECT_FALSE(r->format.bold) << e.file << ": " << w;
        }
    }
    auto web = rtf::parse(readFile(dataFolder() / "websites-writer.rtf"));
    EXPECT_TRUE(runWith(web, "tools")->format.italic);
    EXPECT_TRUE(runWith(web, "news")->format.underline);
    const rtf::Run* red = runWith(web, "Red text");
    ASSERT_NE(red, nullptr);
    // The run stores an index into the document's colour table, not a colour; at() throws if the
    // index lies outside it.
    EXPECT_EQ(web.colours.at(red->format.colour), QColor(192, 0, 0));
}

TEST(Rtf, TabStopsBelongToTheParagraph) {
    auto doc = rtf::parse(R"({\rtf1\tx720\tx1440 a\tab b\par\pard c})");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].format.tabTwips, (std::vector<int>{720, 1440}));
    EXPECT_TRUE(doc.paragraphs[1].format.tabTwips.empty());
    QTextDocument out;
    rtf::render(doc, out);
    auto tabs = out.firstBlock().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    // 720 twips are 36 points, or half an inch, which is 48 pixels at 96 to the inch.
    EXPECT_DOUBLE_EQ(tabs[0].position, 48.0);
}

TEST(Rtf, TableRowIsOneLineWithTabsAtTheCellEdges) {
    // Each tab expected lies 108 twips past a cell's right edge: 1500 gives 1608. The last edge
    // gives none, so two cells have one tab and three cells have two. The \qc inside the cells
    // must not centre the joined line.
    auto doc =
        rtf::parse(R"({\rtf1\trowd\cellx1500\cellx6000\pard\intbl\qc Name\cell What\cell\row)"
                   R"(\trowd\cellx1000\cellx2000\cellx3000\pard\intbl a\cell b\cell c\cell\row\pard after})");
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    EXPECT_EQ(doc.paragraphs[0].text(), "Name\tWhat");
    EXPECT_EQ(doc.paragraphs[0].format.alignment, rtf::Alignment::Left);
    EXPECT_EQ(doc.paragraphs[0].format.tabTwips, (std::vector<int>{1608}));
    EXPECT_EQ(doc.paragraphs[1].text(), "a\tb\tc");
    EXPECT_EQ(doc.paragraphs[1].format.tabTwips, (std::vector<int>{1108, 2108}));
    EXPECT_EQ(doc.paragraphs[2].text(), "after");
    EXPECT_TRUE(doc.paragraphs[2].format.tabTwips.empty());
}

TEST(Rtf, SiblingGroupsRestoreTheirOwnTabStops) {
    // Tab stops add up going inwards and fall back at each closing brace. After {100, 200, 300}
    // and {100, 200}, the sibling group starts again from {100}, so adding 400 gives {100, 400}
    // with nothing left of its neighbour.
    auto doc = rtf::parse(R"({\rtf1\tx100 {\tx200 {\tx300 a\par}b\par}{\tx400 c\par}{d\par}e\par})");
    ASSERT_EQ(doc.paragraphs.size(), 5u);
    EXPECT_EQ(doc.paragraphs[0].format.tabTwips, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(doc.paragraphs[1].format.tabTwips, (std::vector<int>{100, 200}));
    EXPECT_EQ(doc.paragraphs[2].format.tabTwips, (std::vector<int>{100, 400}));
    EXPECT_EQ(doc.paragraphs[3].format.tabTwips, (std::vector<int>{100}));
    EXPECT_EQ(doc.paragraphs[4].format.tabTwips, (std::vector<int>{100}));
}

struct NestingCase {
    const char* name;
    size_t boldGroupDepth; // the depth of the group "{\b X}", the document's own group being 1
    // Tells whether "Y", which follows the bold group directly, is still bold.
    bool boldLastsPastItsGroup;
};

// The limits are taken from the parser's own constant, so the cases stay on either side of the
// boundary if it changes. The last row is deep enough that a parser calling itself for each group
// would risk running out of stack.
const NestingCase kNestingCases[] = {
    {"shallow", 3, false},
    {"the deepest saved group", rtf::kDeepestSavedGroup, false},
    {"one past the deepest saved group", rtf::kDeepestSavedGroup + 1, true},
    {"far past it", rtf::kDeepestSavedGroup + 500000, true},
};

class RtfNesting : public ::testing::TestWithParam<NestingCase> {};

// Past the deepest saved group a change lasts until the group at that depth closes; every
// brace still counts, so the document ends where its own group does.
TEST_P(RtfNesting, DeepGroupsAreReadWithTheStateOfTheDeepestSavedOne) {
    const NestingCase& c = GetParam();
    // The document's group and the bold group make up two of the levels, so the depth must be at
    // least 2 or this unsigned subtraction wraps. Depth 3 leaves one brace between and gives
    // "{\rtf1 {{\b X}Y}Z}W".
    size_t between = c.boldGroupDepth - 2;
    std::string text =
        "{\\rtf1 " + std::string(between, '{') + "{\\b X}Y" + std::string(between, '}') + "Z}W";
    auto doc = rtf::parse(text);
    // "W" stands after the document's closing brace. It would show up if a brace too few were
    // counted, and "Z" would be missing if one too many were.
    EXPECT_EQ(doc.plainText(), "XYZ") << c.name;
    ASSERT_NE(runWith(doc, "X"), nullptr);
    ASSERT_NE(runWith(doc, "Y"), nullptr);
    ASSERT_NE(runWith(doc, "Z"), nullptr);
    EXPECT_TRUE(runWith(doc, "X")->format.bold);
    EXPECT_EQ(runWith(doc, "Y")->format.bold, c.boldLastsPastItsGroup);
    // "Z" is back in the document's own group, so the deepest saved group has closed by then and
    // the bold is gone at any of these depths.
    EXPECT_FALSE(runWith(doc, "Z")->format.bold);
}

INSTANTIATE_TEST_SUITE_P(Depths, RtfNesting, ::testing::ValuesIn(kNestingCases),
                         [](const auto& info) { return std::to_string(info.index); });
