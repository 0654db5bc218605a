#pragma once

#include <filesystem>
#include <string_view>

namespace common {

// The first executable regular file named `name` in the folders of `path` (a PATH value,
// colon-separated, searched in order); empty when none holds one. Only absolute entries are
// searched: an empty or relative one would mean the current folder, which may be a CD or a
// demo's folder, whose own programs must not stand in for the system's.
std::filesystem::path findProgramOnPath(std::string_view name, std::string_view path);

} // namespace common
