/*
 * Reads rich text in one pass and builds a Document. run() sends each byte to the group, control
 * or text handlers, which act according to the current State; braces save and restore that state,
 * so formatting and destinations end with their group. Text bytes wait in bytes_ until something
 * other than text arrives, are decoded together, and join the current paragraph as runs. Whatever
 * adds text or changes formatting must therefore flush them first. Font and colour table entries
 * are gathered piece by piece and stored when their end is seen.
 */
#include "launcher/core/rtf/rtf_reader.h"

#include "launcher/core/rtf/code_page.h"
#include "launcher/core/rtf/rtf_control_words.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace launcher::core::rtf {
namespace {

// Where the current group's content goes. Skip discards it until the group closes.
enum class Dest { Text, Skip, FontTable, ColourTable };

// What a group inherits from its parent and gives back when it closes. Document-wide values such
// as the code page and the cell edges are kept outside it.
struct State {
    CharFormat chr;
    ParaFormat para;
    int uc = 1;
    Dest dest = Dest::Text;
};

int clampInt(long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// Serves for one run(), which moves the document out. The input is only viewed, so it must outlive
// the reader.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}

    Document run() {
        while (pos_ < in_.size() && !ended_) {
            // The position is already past `c` when a handler runs, so handlers start at the byte
            // after it.
            char c = in_[pos_++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                byte(static_cast<unsigned char>(c));
                break;
            }
        }
        // A file cut short still delivers its last paragraph. One that ended with "\par" has no
        // runs waiting and gains no blank paragraph.
        flushBytes();
        if (!current_.runs.empty())
            endParagraph();
        return std::move(doc_);
    }

  private:
    // --- groups ---
    void openGroup() {
        flushBytes();
        // A nested group ends the pending font name, so in "{\f0 Arial{\*\falt Helvetica};}" the
        // name stored is "Arial".
        if (st_.dest == Dest::FontTable)
            commitFont();
        fallbackToSkip_ = 0;
        // Groups deeper than this are counted so that braces still pair up, but their changes last
        // until an enclosing saved group closes.
        if (depth_ == kDeepestSavedGroup) {
            ++unsavedDepth_;
            return;
        }
        // A slot once used keeps its tab stops' buffer: a push at a depth seen before allocates nothing.
        if (saved_.size() == depth_)
            saved_.emplace_back();
        saved_[depth_++] = st_;
    }

    void closeGroup() {
        flushBytes();
        if (st_.dest == Dest::FontTable)
            commitFont();
        fallbackToSkip_ = 0;
        // The uncounted-for-state groups were opened last, so they close first.
        if (unsavedDepth_ > 0) {
            --unsavedDepth_;
            return;
        }
        if (depth_ == 0)
            return; // a stray brace before the document opened
        // Copied rather than moved, so that the slot keeps its buffer for the next group.
        st_ = saved_[--depth_];
        // The document's own group has closed: what follows belongs to no document.
        if (depth_ == 0 && seenRtf_)
            ended_ = true;
    }

    // --- control words and symbols ---
    void control() {
        if (pos_ >= in_.size())
            return;
        unsigned char c = static_cast<unsigned char>(in_[pos_]);
        if (!std::isalpha(c)) {
            // A backslash before a non-letter is a one-character symbol, with no parameter and no
            // delimiting space.
            ++pos_;
            symbol(c);
            return;
        }
        // For "\li-360 Hi" the word is "li", the parameter is -360, the one space is swallowed,
        // and "Hi" is left as text.
        size_t start = pos_;
        while (pos_ < in_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(in_[pos_])))
            ++pos_;
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // The minus belongs to the word only when a digit follows; in "\par-" it is text.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            // Only ten digits are added up, so param stays below 10,000,000,000 and cannot
            // overflow. Further digits are consumed unused, and clampInt brings the result into
            // int range.
            if (digits++ < 10)
                param = param * 10 + (in_[pos_] - '0');
            hasParam = true;
            ++pos_;
        }
        if (negative)
            param = -param;
        // One space ends a control word and is not text; a second one is.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, hasParam, clampInt(param, INT_MIN, INT_MAX));
    }

    void symbol(unsigned char c) {
        // The mark waits for the next control word, which uses it up; ordinary text in between
        // clears it in byte().
        if (c == '*') {
            starred_ = true;
            return;
        }
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
                char h = in_[pos_++];
                // Setting bit 0x20 lowercases a letter, so both cases work: "\'E9" gives 14 * 16 +
                // 9 = 233. A single hex digit is accepted too.
                value = value * 16 +
                        (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10);
                ++digits;
            }
            if (digits > 0)
                byte(static_cast<unsigned char>(value), true);
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            byte(c, true);
            return;
        }
        flushBytes();
        // Any of the remaining symbols counts as one fallback character, even one that shows
        // nothing.
        if (consumeFallback())
            return;
        // A backslash before a line break means "\par". With "\r\n" the "\r" ends the paragraph
        // and run() ignores the "\n".
        if (c == '\r' || c == '\n') {
            if (st_.dest == Dest::Text)
                endParagraph();
        } else if (c == '~') {
            text(QString(QChar(0xA0)));
        } else if (c == '_') {
            text(QString(QChar(0x2011)));
        }
        // "\-" (optional hyphen), "\|", "\:" and anything else show nothing.
    }

    void controlWord(std::string_view word, bool hasParam, int param) {
        // The word may change the format or the code page, so the waiting bytes are decoded first.
        flushBytes();
        bool starred = starred_;
        starred_ = false;
        const Keyword& k = lookup(word);

        // Tested before Skip because a skipped picture may hold binary data, and a brace among its
        // bytes would upset the group count.
        if (k.kind == Kw::Bin) {
            // Binary data: its bytes are never read as text or as syntax.
            size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
            // Limited to what is left, so a length beyond the end stops at the end of the input.
            pos_ += std::min(n, in_.size() - pos_);
            consumeFallback();
            return;
        }
        // Only the closing brace of the group leaves Skip, by restoring the state saved before it.
        if (st_.dest == Dest::Skip)
            return;
        // The star skips known words as well, so this test comes ahead of all the ones that give a
        // word meaning.
        if (starred || k.kind == Kw::Skip) {
            st_.dest = Dest::Skip;
            return;
        }
        if (k.kind == Kw::FontTable) {
            st_.dest = Dest::FontTable;
            return;
        }
        if (k.kind == Kw::ColourTable) {
            st_.dest = Dest::ColourTable;
            colour_ = {};
            return;
        }
        if (st_.dest == Dest::FontTable) {
            fontWord(k, param);
            return;
        }
        if (st_.dest == Dest::ColourTable) {
            colourWord(k, param);
            return;
        }
        if (k.kind == Kw::U && hasParam) {
            int unit = param < 0 ? param + 65536 : param;
            text(QString(QChar(static_cast<char16_t>(unit & 0xFFFF))));
            fallbackToSkip_ = st_.uc;
            return;
        }
        if (consumeFallback())
            return;
        textWord(k, hasParam, param);
    }

    void textWord(const Keyword& k, bool hasParam, int param) {
        // "\b" and "\b1" switch on, "\b0" switches off.
        bool on = !hasParam || param != 0;
        CharFormat& chr = st_.chr;
        ParaFormat& para = st_.para;
        switch (k.kind) {
        case Kw::Rtf:
            // From here on, closing the outermost group ends the reading.
            seenRtf_ = true;
            break;
        case Kw::Par:
            endParagraph();
            break;
        case Kw::Row:
            endRow();
            break;
        case Kw::RowDefaults:
            // Edges stay until the next "\trowd", so a row that does not restate them uses the
            // earlier ones. The limit of 64 below bounds what a long list can cost.
            cellEdges_.clear();
            break;
        case Kw::CellEdge:
            if (cellEdges_.size() < 64)
                cellEdges_.push_back(param);
            break;
        case Kw::Symbol:
            text(QString(QChar(k.ch)));
            break;
        case Kw::Plain:
            // This also resets the font to -1, so the bytes that follow use the default font's
            // code page.
            chr = CharFormat{};
            break;
        case Kw::Pard:
            para = ParaFormat{};
            break;
        case Kw::Bold:
            chr.bold = on;
            break;
        case Kw::Italic:
            chr.italic = on;
            break;
        case Kw::Underline:
            chr.underline = on;
            break;
        case Kw::UnderlineNone:
            chr.underline = false;
            break;
        case Kw::Strike:
            chr.strike = on;
            break;
        case Kw::FontSize:
            // In half-points: 24 is 12 points, the size for a missing, zero or negative parameter.
            chr.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
            break;
        case Kw::Font:
            // Negative numbers become 0, because -1 is kept for "none given".
            chr.font = std::max(param, 0);
            break;
        case Kw::Colour:
            chr.colour = std::max(param, 0);
            break;
        case Kw::Uc:
            st_.uc = std::clamp(param, 0, 16);
            break;
        case Kw::AlignLeft:
            para.alignment = Alignment::Left;
            break;
        case Kw::AlignCentre:
            para.alignment = Alignment::Centre;
            break;
        case Kw::AlignRight:
            para.alignment = Alignment::Right;
            break;
        case Kw::AlignJustify:
            para.alignment = Alignment::Justify;
            break;
        case Kw::LeftIndent:
            para.leftTwips = param;
            break;
        case Kw::RightIndent:
            para.rightTwips = param;
            break;
        case Kw::FirstIndent:
            para.firstLineTwips = param;
            break;
        case Kw::SpaceBefore:
            para.beforeTwips = param;
            break;
        case Kw::SpaceAfter:
            para.afterTwips = param;
            break;
        case Kw::TabStop:
            // A handful of stops is all a page can use; more only cost memory.
            if (para.tabTwips.size() < 32)
                para.tabTwips.push_back(param);
            break;
        case Kw::DefaultFont:
            doc_.defaultFont = std::max(param, 0);
            break;
        case Kw::AnsiCodepage:
            ansiCodepage_ = param;
            break;
        case Kw::Mac:
            // The decoder knows this number as the Macintosh character set.
            ansiCodepage_ = 10000;
            break;
        case Kw::Pc:
            ansiCodepage_ = 437;
            break;
        case Kw::Pca:
            ansiCodepage_ = 850;
            break;
        default:
            break; // unknown words change nothing
        }
    }

    // --- the font table ---
    void fontWord(const Keyword& k, int param) {
        switch (k.kind) {
        case Kw::Font:
            // Fonts may follow each other without groups or semicolons, so a new number also
            // finishes the font before it.
            commitFont();
            fontOpen_ = true;
            fontNumber_ = std::max(param, 0);
            font_ = Font{};
            fontName_.clear();
            break;
        case Kw::Charset:
            font_.charset = param;
            break;
        case Kw::Codepage:
            font_.codepage = param;
            break;
        case Kw::Family:
            font_.family = k.family;
            break;
        default:
            break;
        }
    }

    void commitFont() {
        // Semicolons, braces and the next "\f" can each end the same font; the first one stores it
        // and the rest do nothing.
        if (!fontOpen_)
            return;
        fontOpen_ = false;
        std::string name = fontName_;
        while (!name.empty() && (name.back() == ' ' || name.back() == ';'))
            name.pop_back();
        size_t first = name.find_first_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first);
        // The name is decoded only now because the charset or code page must be known first.
        font_.name = decode(name, codepageOf(font_));
        // A repeated font number replaces the earlier entry.
        doc_.fonts[fontNumber_] = font_;
    }

    // --- the colour table ---
    void colourWord(const Keyword& k, int param) {
        int v = std::clamp(param, 0, 255);
        if (k.kind == Kw::Red)
            colour_.r = v;
        else if (k.kind == Kw::Green)
            colour_.g = v;
        else if (k.kind == Kw::Blue)
            colour_.b = v;
        else
            return;
        // Tells black from "automatic". In "{\colortbl;\red0\green0\blue0;}" entry 0 has no
        // components and becomes an invalid colour, while entry 1 is black.
        colour_.given = true;
    }

    // --- text ---
    void byte(unsigned char c, bool escaped = false) {
        starred_ = false;
        switch (st_.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // A plain semicolon ends the name; an escaped one belongs to it.
            if (c == ';' && !escaped) {
                fontName_.push_back(';');
                commitFont();
            } else if (fontOpen_) {
                fontName_.push_back(static_cast<char>(c));
            }
            return;
        case Dest::ColourTable:
            // The semicolon stores the entry, so a last colour without one is not recorded.
            if (c == ';') {
                doc_.colours.push_back(colour_.given ? QColor(colour_.r, colour_.g, colour_.b) : QColor());
                colour_ = {};
            }
            return;
        case Dest::Text:
            break;
        }
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        int codepage = codepageOfCurrentFont();
        // The buffer is decoded as a whole, so it may hold bytes of one code page and one format
        // only.
        if (!bytes_.empty() && (codepage != bytesCodepage_ || !(bytesFormat_ == st_.chr)))
            flushBytes();
        bytesCodepage_ = codepage;
        bytesFormat_ = st_.chr;
        bytes_.push_back(static_cast<char>(c));
    }

    // Bytes wait so that a multi-byte code page sees a character's bytes together.
    void flushBytes() {
        if (bytes_.empty())
            return;
        // Uses the format noted with the bytes, since st_ may have changed by now.
        appendRun(decode(bytes_, bytesCodepage_), bytesFormat_);
        bytes_.clear();
    }

    // Callers flush the waiting bytes first, or this text would land ahead of them.
    void text(const QString& s) {
        if (st_.dest != Dest::Text)
            return;
        appendRun(s, st_.chr);
    }

    void appendRun(const QString& s, const CharFormat& format) {
        // Text in an unchanged format extends the last run, so neighbouring runs differ in format.
        if (current_.runs.empty() || !(current_.runs.back().format == format))
            current_.runs.push_back(Run{QString(), format});
        current_.runs.back().text += s;
    }

    // A "\uN" is followed by its stand-in for readers without Unicode; skip it.
    bool consumeFallback() {
        if (fallbackToSkip_ <= 0)
            return false;
        --fallbackToSkip_;
        return true;
    }

    // A table row shows as one line, its cells separated by tabs set at the cells' left
    // edges (a little inside them, where the cell's text begins).
    void endRow() {
        flushBytes();
        // Each cell ends with a tab, and the one after the last cell has nothing to separate.
        if (!current_.runs.empty() && current_.runs.back().text.endsWith(u'\t'))
            current_.runs.back().text.chop(1);
        // A copy, so the row's layout does not carry over to the paragraphs after it.
        ParaFormat row = st_.para;
        row.alignment = Alignment::Left;
        row.firstLineTwips = 0;
        row.tabTwips.clear();
        // An edge is the right side of its cell and so the left side of the next; the last one
        // starts no cell. Edges 2000, 5000 and 9000 give stops at 2108 and 5108.
        for (size_t i = 0; i + 1 < cellEdges_.size(); ++i)
            row.tabTwips.push_back(std::max(0, cellEdges_[i]) + kCellGapTwips);
        endParagraph(row);
    }

    void endParagraph() { endParagraph(st_.para); }

    void endParagraph(const ParaFormat& format) {
        flushBytes();
        current_.format = format;
        // Stored even without runs, which keeps blank lines.
        doc_.paragraphs.push_back(std::move(current_));
        current_ = Paragraph{};
    }

    int codepageOf(const Font& font) const {
        // An explicit "\cpg" outranks the charset.
        if (font.codepage > 0)
            return font.codepage;
        return codepageForCharset(font.charset, ansiCodepage_);
    }

    int codepageOfCurrentFont() const {
        // Without a font of its own the text uses the document's default font, and a number
        // missing from the table falls back to the document's code page.
        int index = st_.chr.font >= 0 ? st_.chr.font : doc_.defaultFont;
        auto it = doc_.fonts.find(index);
        return it == doc_.fonts.end() ? ansiCodepage_ : codepageOf(it->second);
    }

    QString decode(const std::string& bytes, int codepage) { return decoders_.decode(bytes, codepage); }

    std::string_view in_;
    size_t pos_ = 0;
    bool ended_ = false;
    bool seenRtf_ = false;
    bool starred_ = false;
    int fallbackToSkip_ = 0;
    int ansiCodepage_ = 1252;
    std::vector<int> cellEdges_;
    // In twips, 1440 to the inch: 108 is 0.075 inch.
    static constexpr int kCellGapTwips = 108;

    State st_;
    // The states the open groups restore, outermost first, in `depth_` slots reused from group to
    // group; groups past the deepest saved one are only counted.
    std::vector<State> saved_;
    size_t depth_ = 0;
    // Above zero only while depth_ stands at its limit.
    size_t unsavedDepth_ = 0;
    Document doc_;
    Paragraph current_;

    std::string bytes_;
    int bytesCodepage_ = 1252;
    CharFormat bytesFormat_;

    bool fontOpen_ = false;
    int fontNumber_ = 0;
    Font font_;
    std::string fontName_;

    struct {
        int r = 0, g = 0, b = 0;
        bool given = false;
    } colour_;

    CodepageDecoders decoders_;
};

} // namespace

bool isRtf(std::string_view bytes) {
    // Tests the very first bytes, so leading blanks or a byte order mark give false.
    return bytes.starts_with("{\\rtf");
}

Document parse(std::string_view bytes) {
    // The document owns its strings, so `bytes` is needed only during this call.
    return Reader(bytes).run();
}

} // namespace launcher::core::rtf
