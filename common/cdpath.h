#pragma once

#include <filesystem>
#include <string_view>

namespace common {

// Data names on the CD are written for a case-blind file system with backslashes
// ("images\fmain.bmp"); a CD copied to Linux often has IMAGES/FMAIN.BMP instead.

// Turns backslashes into slashes; nothing else changes.
std::string toSlashes(std::string_view dataName);

// Resolves `path` one component at a time: a component that exists as written is
// taken as it is, otherwise the first entry of its folder (in name order) that equals
// it without regard to ASCII case is taken. Components after the first miss are
// appended unchanged, so the result names the path as written when nothing matches.
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& path);

// A CD data name relative to `base` (the current folder when empty), resolved as above.
std::filesystem::path resolveCdPath(std::string_view dataName, const std::filesystem::path& base = {});

// The entry of `folder` named `name`, matched as written first and then without regard
// to ASCII case; empty when the folder holds no such entry.
std::filesystem::path findEntryNoCase(const std::filesystem::path& folder, std::string_view name);

} // namespace common
