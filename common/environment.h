#pragma once

#include <optional>
#include <string>

namespace common {

// A variable of the environment, read once where a program starts; nothing when unset.
std::optional<std::string> environmentValue(const char* name);
// The same, empty when unset.
std::string environmentText(const char* name);

} // namespace common
