#pragma once

#include <string>
#include <string_view>
#include <vector>

// Byte texts of the CD (Windows-1252): case rules and line splitting shared by the core.
namespace launcher::core {

// Lower case of one Windows-1252 byte: A-Z and the accented capitals of 0xC0-0xDE
// (but the multiplication sign 0xD7).
char lowerByte(char c);
std::string lowerBytes(std::string_view text);
bool equalNoCase(std::string_view a, std::string_view b);

// Lines of a text file: a line ends at CR LF, CR or LF; a line end at the very end adds no
// empty line; a NUL byte ends the text.
std::vector<std::string> splitLines(std::string_view bytes);

} // namespace launcher::core
