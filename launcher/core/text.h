#pragma once

#include <string>
#include <string_view>

// Byte texts of the CD (Windows-1252): the case rule shared by the core. Lines are split by
// common::splitLines.
namespace launcher::core {

// Lower case of one Windows-1252 byte: A-Z and the accented capitals of 0xC0-0xDE
// (but the multiplication sign 0xD7).
char lowerByte(char c);
std::string lowerBytes(std::string_view text);
bool equalNoCase(std::string_view a, std::string_view b);

} // namespace launcher::core
