#pragma once

#include <string>
#include <string_view>

// How a name or a value of the settings store is written on its line. The store's texts are
// Windows-1252 bytes (titles come from the CD); the file holds them as UTF-8 so that any
// editor shows them, and escapes "\xHH" what a line cannot hold as it is.
namespace launcher::core::settings::ini {

// The first line of a file written as UTF-8; a comment to every reader.
inline constexpr std::string_view kUtf8Mark = "; UTF-8\n";

enum class TextEncoding {
    utf8,  // characters as UTF-8 (a file with the mark)
    bytes, // every byte as it is (a file written before the mark)
};

// Escapes the escape itself, line breaks and other controls, blanks at either end (readers
// trim them), the characters of the line's structure (`special`) and the five bytes that
// are no Windows-1252 character; every other byte from 0x80 up becomes its character in
// UTF-8.
std::string escape(std::string_view text, std::string_view special);

// The bytes `escape` was given. In UTF-8 a character without a Windows-1252 byte (typed by
// hand) and a broken sequence keep their bytes.
std::string unescape(std::string_view text, TextEncoding encoding);

} // namespace launcher::core::settings::ini
