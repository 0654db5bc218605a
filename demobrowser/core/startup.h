#pragma once

#include <filesystem>
#include <string_view>

namespace demobrowser::core {

// The folder part of the name the program was started by, up to and including its
// last "/"; empty when the name has none (started through the PATH), in which case
// the current folder stays as it is.
std::filesystem::path programFolder(std::string_view startName);

// Makes the program's folder current, so that its demo folders are found beside it.
void enterProgramFolder(std::string_view startName);

} // namespace demobrowser::core
