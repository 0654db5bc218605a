#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace common {

// Texts of the CD are single-byte Windows-1252; the logic keeps them as bytes and
// decodes them only for display. Qt 6 has no such codec.
QString fromCp1252(std::string_view bytes);

// The reverse, for texts typed or shown by Qt that must go back to bytes. Characters
// without a Windows-1252 form become '?'.
std::string toCp1252(const QString& text);

} // namespace common
