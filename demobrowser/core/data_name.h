#pragma once

#include "common/medium/medium.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace demobrowser::core {

// Names and arguments in a description file are Windows-1252 bytes; a CD copied to
// Linux names its files in UTF-8.

// The file `name` names in `folder`: its UTF-8 form first, then the bytes as written,
// each matched as a CD path (backslashes, case ignored). When neither exists, the
// UTF-8 form, so that opening it fails quietly.
std::filesystem::path resolveDataName(std::string_view name, const std::filesystem::path& folder);

// The medium path of the file `name` names relative to the medium folder `folder`, tried
// as UTF-8 first, then as the bytes written; ".." parts climb from `folder` but never
// above the medium's root. Nothing when no such entry exists or the name is empty.
std::optional<std::string> resolveDataName(const common::medium::Medium& medium, std::string_view name,
                                           std::string_view folder);

// A command-line word as a Linux program expects it: UTF-8.
std::string argumentText(std::string_view word);

} // namespace demobrowser::core
