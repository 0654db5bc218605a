#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <vector>

// A rich-text document as the reader leaves it: paragraphs of formatted runs, and the font
// and colour tables the runs refer to.
namespace launcher::core::rtf {

enum class FontFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

struct Font {
    QString name;
    FontFamily family = FontFamily::Nil;
    int charset = 0;
    int codepage = 0; // 0: from the charset or the document's
};

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 24;
    int font = -1;  // index into the font table; -1: none given
    int colour = 0; // index into the colour table; 0: the box's own text colour

    bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Centre, Right, Justify };

struct ParaFormat {
    Alignment alignment = Alignment::Left;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    std::vector<int> tabTwips; // explicit tab stops, in the order given
};

struct Run {
    QString text;
    CharFormat format;
};

struct Paragraph {
    std::vector<Run> runs;
    ParaFormat format;
    QString text() const;
};

struct Document {
    std::vector<Paragraph> paragraphs;
    std::map<int, Font> fonts;
    std::vector<QColor> colours; // entry 0 may be invalid: "automatic"
    int defaultFont = 0;

    // The paragraphs' text joined with '\n'.
    QString plainText() const;
};

} // namespace launcher::core::rtf
