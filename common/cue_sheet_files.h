#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The file names a cue sheet's FILE lines give (quoted or a single word), as written:
// which raw files beside it belong to it. Lines of any other kind are passed over.
std::vector<std::string> cueSheetFiles(std::string_view sheet);

} // namespace common
