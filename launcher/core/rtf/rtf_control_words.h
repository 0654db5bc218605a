#pragma once

#include "launcher/core/rtf/rtf_document.h"

#include <string_view>

// The control words the reader knows, and what each one is.
namespace launcher::core::rtf {

enum class Kw : unsigned char {
    Unknown,
    Skip,
    Symbol,
    Family,
    Bin,
    U,
    Rtf,
    Par,
    Row,
    RowDefaults,
    CellEdge,
    Plain,
    Pard,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Font,
    Colour,
    Uc,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabStop,
    DefaultFont,
    AnsiCodepage,
    Mac,
    Pc,
    Pca,
    FontTable,
    ColourTable,
    Charset,
    Codepage,
    Red,
    Green,
    Blue,
};

struct Keyword {
    Kw kind = Kw::Unknown;
    char16_t ch = 0;
    FontFamily family = FontFamily::Nil;
};

// What `word` (without its backslash and parameter) means; Kw::Unknown for a word that is
// not known.
const Keyword& lookup(std::string_view word);

} // namespace launcher::core::rtf
