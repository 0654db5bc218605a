#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <string_view>
#include <vector>

class QTextDocument;

// A reader for the rich text the CD's help is written in: the text, its paragraphs and
// the character formats a reader needs to show it. Everything a document says that this
// reader does not know is skipped, never guessed at; no input makes it fail once the
// file has announced itself as rich text.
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

// True when the bytes announce rich text ("{\rtf" at the start).
bool isRtf(std::string_view bytes);

// Reads rich text. Unknown control words are ignored, unknown and starred destinations
// skipped, braces that do not balance tolerated, and a file cut short keeps what it had.
Document parse(std::string_view bytes);

// Fills `out` (replacing its content) with the document's formatted text.
void render(const Document& doc, QTextDocument& out);

} // namespace launcher::core::rtf
