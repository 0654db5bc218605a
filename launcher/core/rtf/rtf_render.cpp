/*
 * Turns a parsed rich text document into the blocks and text runs of a QTextDocument. render()
 * walks the paragraphs in order, giving each a block format and then appending its runs, each with
 * its own character format. The helpers translate units and table indexes and keep no state; where
 * the document gives no usable font or colour, they leave that property unset.
 */
#include "launcher/core/rtf/rtf_render.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace launcher::core::rtf {
namespace {

// The hint steers Qt to a similar face when the named font is not installed.
QFont::StyleHint styleHintOf(FontFamily family) {
    switch (family) {
    case FontFamily::Roman:
        return QFont::Serif;
    case FontFamily::Swiss:
        return QFont::SansSerif;
    case FontFamily::Modern:
        return QFont::Monospace;
    case FontFamily::Script:
        return QFont::Cursive;
    case FontFamily::Decor:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

QTextCharFormat charFormatOf(const Document& doc, const CharFormat& f) {
    QTextCharFormat out;
    out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(f.italic);
    out.setFontUnderline(f.underline);
    out.setFontStrikeOut(f.strike);
    // Sizes come in half points, so 25 gives 12.5 pt; an integer division would lose the half.
    out.setFontPointSize(f.halfPoints / 2.0);
    auto font = doc.fonts.find(f.font >= 0 ? f.font : doc.defaultFont);
    if (font != doc.fonts.end() && !font->second.name.isEmpty()) {
        out.setFontFamilies(QStringList{font->second.name});
        out.setFontStyleHint(styleHintOf(font->second.family));
    }
    // Index 0, an index past the table and an invalid entry set no foreground, so the text keeps
    // the viewer's own colour.
    if (f.colour > 0 && static_cast<size_t>(f.colour) < doc.colours.size() && doc.colours[f.colour].isValid())
        out.setForeground(doc.colours[f.colour]);
    return out;
}

// Twips to pixels of a 96-dpi screen.
double pixels(int twips) {
    // An inch is 1440 twips, and 1440 / 96 = 15: half an inch, 720 twips, becomes 48 pixels.
    return twips / 15.0;
}

QTextBlockFormat blockFormatOf(const ParaFormat& p) {
    QTextBlockFormat out;
    switch (p.alignment) {
    case Alignment::Left:
        out.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Centre:
        out.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Right:
        out.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Justify:
        out.setAlignment(Qt::AlignJustify);
        break;
    }
    out.setLeftMargin(std::max(0.0, pixels(p.leftTwips)));
    out.setRightMargin(std::max(0.0, pixels(p.rightTwips)));
    out.setTextIndent(pixels(p.firstLineTwips));
    out.setTopMargin(std::max(0.0, pixels(p.beforeTwips)));
    out.setBottomMargin(std::max(0.0, pixels(p.afterTwips)));
    QList<QTextOption::Tab> tabs;
    for (int twips : p.tabTwips)
        if (twips > 0)
            tabs.append(QTextOption::Tab(pixels(twips), QTextOption::LeftTab));
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    out.setTabPositions(tabs);
    return out;
}

} // namespace

void render(const Document& doc, QTextDocument& out) {
    out.clear();
    QTextCursor cursor(&out);
    bool first = true;
    for (const Paragraph& p : doc.paragraphs) {
        // A cleared document still has one empty block. The first paragraph reformats it, as
        // inserting another would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(blockFormatOf(p.format));
        else
            cursor.insertBlock(blockFormatOf(p.format));
        first = false;
        for (const Run& r : p.runs)
            cursor.insertText(r.text, charFormatOf(doc, r.format));
    }
}

} // namespace launcher::core::rtf
