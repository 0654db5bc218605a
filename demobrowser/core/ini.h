#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel::core {

// Values of a private-profile (INI) file, read by the rules the demos' description
// files were written for: section and key names match without regard to ASCII case,
// the value is the text after the first "=" without the blanks around it and without
// one pair of enclosing '...' or "...", and it is cut to its first 255 characters.
// Anything missing (file, section, key) reads as the empty string, which callers take
// as absent. The first matching section and the first matching key in it win.
inline constexpr std::size_t kProfileValueMax = 255;

std::string profileValue(std::string_view text, std::string_view section, std::string_view key);

std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key);

} // namespace vantrel::core
