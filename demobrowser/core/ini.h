#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace demobrowser::core {

// Values of a private-profile (INI) file, read by the rules the demos' description
// files were written for: section and key names match without regard to ASCII case,
// the value is the text after the first "=" without the blanks around it and without
// one pair of enclosing '...' or "...", and it is cut to its first 255 characters.
// Anything missing (file, section, key) reads as the empty string, which callers take
// as absent. The first matching section and the first matching key in it win.
inline constexpr std::size_t kProfileValueMax = 255;

std::string profileValue(std::string_view text, std::string_view section, std::string_view key);

// A description file holds a handful of short keys in a few hundred bytes: anything past
// 64 KiB is no description file.
inline constexpr std::uintmax_t kDescriptionFileLimit = 64 * 1024;

// The value from a file; empty as well when the file is not a regular file (a pipe or a
// device is never read) or is larger than kDescriptionFileLimit.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key);

} // namespace demobrowser::core
