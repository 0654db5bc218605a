#pragma once

#include <filesystem>
#include <string_view>

namespace common {

// What an empty entry of a PATH value ("/usr/bin::/bin", a leading or trailing colon) means.
enum class EmptyPathEntry {
    currentFolder, // as a shell takes it
    skipped,       // where a program from the current folder would be a surprise
};

// The first executable regular file named `name` in the folders of `path` (a PATH value,
// colon-separated, searched in order); empty when none holds one. A relative entry is taken
// from the current folder, and the result is that folder joined with `name` ("./name" for an
// empty entry taken as the current folder).
std::filesystem::path findProgramOnPath(std::string_view name, std::string_view path, EmptyPathEntry empty);

} // namespace common
