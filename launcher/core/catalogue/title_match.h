#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::catalogue {

// A title typed on the command line (UTF-8) against the catalogue's (Windows-1252 bytes):
// exactly first, then without regard to case. `near` lists titles like it when none matched.
struct TitleMatch {
    std::optional<std::string> title; // the catalogue's bytes
    std::vector<std::string> near;
};
TitleMatch matchTitle(const std::vector<std::string>& titles, std::string_view typed);

} // namespace launcher::core::catalogue
