/*
 * Holds the dictionary that turns a control word into a Keyword, which the reader then acts on.
 * The table is filled once from several lists, one for each sort of word that needs its own data:
 * skipped destinations, symbols with their character, font families, underline styles and the
 * plain rest. Many spellings share one kind, so the reader's switches stay short, and a word
 * absent from the lists comes back as Unknown, which the reader ignores.
 */
#include "launcher/core/rtf/rtf_control_words.h"

#include <unordered_map>

namespace launcher::core::rtf {

// The match is exact and case-sensitive: "par" is known, "Par" is not. The reference stays valid
// until the program ends, so a caller may hold it across further lookups.
const Keyword& lookup(std::string_view word) {
    // Built on the first call and constant afterwards; the language makes this initialisation
    // thread-safe. The keys are views of string literals, which outlive the table. A key made from
    // a temporary string would dangle.
    static const std::unordered_map<std::string_view, Keyword> table = [] {
        // The lists below assign by key, so a word put in two of them would take its kind from the
        // later one. A skipped word hides its whole group, nested groups included. That is why
        // "fldinst" is listed but "field" is not: skipping the field would also hide the result
        // text inside it.
        std::unordered_map<std::string_view, Keyword> t;
        // Destinations whose content is not text to show, even without a leading "\*".
        for (std::string_view w : {"annotation",
                                   "atnauthor",
                                   "atnid",
                                   "author",
                                   "bkmkend",
                                   "bkmkstart",
                                   "colorschememapping",
                                   "comment",
                                   "datastore",
                                   "doccomm",
                                   "falt",
                                   "fchars",
                                   "filetbl",
                                   "fldinst",
                                   "footer",
                                   "footerf",
                                   "footerl",
                                   "footerr",
                                   "footnote",
                                   "ftncn",
                                   "ftnsep",
                                   "ftnsepc",
                                   "aftncn",
                                   "aftnsep",
                                   "aftnsepc",
                                   "generator",
                                   "header",
                                   "headerf",
                                   "headerl",
                                   "headerr",
                                   "info",
                                   "keywords",
                                   "latentstyles",
                                   "lchars",
                                   "listoverridetable",
                                   "listpicture",
                                   "listtable",
                                   "mmathPr",
                                   "nonshppict",
                                   "object",
                                   "objdata",
                                   "operator",
                                   "panose",
                                   "pgdsctbl",
                                   "pict",
                                   "pn",
                                   "revtbl",
                                   "rsidtbl",
                                   "rxe",
                                   "shp",
                                   "shpinst",
                                   "sp",
                                   "stylesheet",
                                   "subject",
                                   "tc",
                                   "template",
                                   "themedata",
                                   "title",
                                   "txe",
                                   "userprops",
                                   "wgrffmtfilter",
                                   "xe",
                                   "xmlnstbl"})
            t[w] = {Kw::Skip};
        // "line" becomes U+2028, a line break that stays inside its paragraph, where "par" would
        // end it. Cells become tabs, which the reader's endRow() lines up with tab stops.
        const std::pair<std::string_view, char16_t> symbols[] = {
            {"bullet", 0x2022},    {"emdash", 0x2014},    {"endash", 0x2013}, {"emspace", 0x2003},
            {"enspace", 0x2002},   {"qmspace", 0x2005},   {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"line", 0x2028},   {"tab", u'\t'},
            {"cell", u'\t'},       {"nestcell", u'\t'},
        };
        for (auto [w, ch] : symbols)
            t[w] = {Kw::Symbol, ch};
        // These words matter inside the font table only; in ordinary text the reader gives them no
        // effect.
        const std::pair<std::string_view, FontFamily> families[] = {
            {"fnil", FontFamily::Nil},       {"froman", FontFamily::Roman},   {"fswiss", FontFamily::Swiss},
            {"fmodern", FontFamily::Modern}, {"fscript", FontFamily::Script}, {"fdecor", FontFamily::Decor},
            {"ftech", FontFamily::Tech},     {"fbidi", FontFamily::Bidi},
        };
        for (auto [w, family] : families)
            t[w] = {Kw::Family, 0, family};
        for (std::string_view w :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t[w] = {Kw::Underline};
        const std::pair<std::string_view, Kw> words[] = {
            {"bin", Kw::Bin},
            {"u", Kw::U},
            {"rtf", Kw::Rtf},
            {"par", Kw::Par},
            {"sect", Kw::Par},
            {"page", Kw::Par},
            {"row", Kw::Row},
            {"trowd", Kw::RowDefaults},
            {"cellx", Kw::CellEdge},
            {"nestrow", Kw::Row},
            {"plain", Kw::Plain},
            {"pard", Kw::Pard},
            {"b", Kw::Bold},
            {"i", Kw::Italic},
            {"ulnone", Kw::UnderlineNone},
            {"strike", Kw::Strike},
            {"striked", Kw::Strike},
            {"fs", Kw::FontSize},
            {"f", Kw::Font},
            {"cf", Kw::Colour},
            {"uc", Kw::Uc},
            {"ql", Kw::AlignLeft},
            {"qc", Kw::AlignCentre},
            {"qr", Kw::AlignRight},
            {"qj", Kw::AlignJustify},
            {"li", Kw::LeftIndent},
            {"ri", Kw::RightIndent},
            {"fi", Kw::FirstIndent},
            {"sb", Kw::SpaceBefore},
            {"sa", Kw::SpaceAfter},
            {"tx", Kw::TabStop},
            {"deff", Kw::DefaultFont},
            {"ansicpg", Kw::AnsiCodepage},
            {"mac", Kw::Mac},
            {"pc", Kw::Pc},
            {"pca", Kw::Pca},
            {"fonttbl", Kw::FontTable},
            {"colortbl", Kw::ColourTable},
            {"fcharset", Kw::Charset},
            {"cpg", Kw::Codepage},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
        };
        for (auto [w, kind] : words)
            t[w] = {kind};
        return t;
    }();
    // Static, because the function returns a reference and a miss needs an object that outlives
    // the call.
    static const Keyword unknown;
    // find leaves the table unchanged, so unknown words in a document do not make it grow.
    auto it = table.find(word);
    return it == table.end() ? unknown : it->second;
}

} // namespace launcher::core::rtf
