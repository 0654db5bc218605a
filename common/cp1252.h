#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace common {

// Texts of the CD are single-byte Windows-1252; the logic keeps them as bytes and
// decodes them only for display. Qt 6 has no such codec.
QString fromCp1252(std::string_view bytes);

// The text as UTF-8 for a terminal, which would obey a control character (an escape
// sequence can set the title or write the clipboard): those, and the five undefined bytes
// (which decode to C1 controls), are written as \xNN instead.
std::string cp1252ForTerminal(std::string_view bytes);

// The reverse, for texts typed or shown by Qt that must go back to bytes. Characters
// without a Windows-1252 form become '?'.
std::string toCp1252(const QString& text);

// The character a byte stands for; nothing for the five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<char16_t> cp1252Character(unsigned char byte);
// The byte that stands for `character`; nothing when Windows-1252 has none.
std::optional<unsigned char> cp1252Byte(char32_t character);

} // namespace common
