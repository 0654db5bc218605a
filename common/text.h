#pragma once

#include <string>
#include <string_view>
#include <vector>

// Byte texts: the case rule and line splitting every program uses.
namespace common {

// Lower case of one byte, A-Z only; every other byte is kept.
char asciiLower(char c);
// The text with its ASCII letters in lower case.
std::string asciiLowered(std::string text);
// True when `a` and `b` differ only in the case of ASCII letters.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Lines of a text file: a line ends at CR LF, CR or LF; a line end at the very end adds no
// empty line; a NUL byte ends the text.
std::vector<std::string> splitLines(std::string_view bytes);

// The text with its control characters written as \xNN escapes: a message that quotes
// what was typed or found stays one line.
std::string oneLine(std::string_view text);

} // namespace common
