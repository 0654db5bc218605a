#pragma once

#include "common/medium/medium.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace launcher::core::install {

// A path named by the catalogue that leads off the medium.
class MediumPathError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A data name written to stay below the folder it is read from: relative, without a ".."
// part or a NUL byte ('\' and '/' both separate parts).
bool staysBelow(std::string_view dataName);

// Throws MediumPathError when the data name is not written to stay below.
void requireStaysBelow(std::string_view dataName);

// True when `path`, with every link resolved, is `root` or lies inside it (resolved too).
bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& root);

// The medium path of a data name (the name as written, with '/', when the medium lacks it);
// throws MediumPathError when it is not written to stay below, or when a link of a folder
// medium takes it off the medium.
std::string resolveOnMedium(std::string_view dataName, const common::medium::Medium& medium);

} // namespace launcher::core::install
