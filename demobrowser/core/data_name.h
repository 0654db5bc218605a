#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace demobrowser::core {

// Names and arguments in a description file are Windows-1252 bytes; a CD copied to
// Linux names its files in UTF-8.

// The file `name` names in `folder`: its UTF-8 form first, then the bytes as written,
// each matched as a CD path (backslashes, case ignored). When neither exists, the
// UTF-8 form, so that opening it fails quietly.
std::filesystem::path resolveDataName(std::string_view name, const std::filesystem::path& folder);

// A command-line word as a Linux program expects it: UTF-8.
std::string argumentText(std::string_view word);

} // namespace demobrowser::core
