#pragma once

#include "common/file_outcome.h"

#include <filesystem>

namespace common {

// Removes one entry that is not a folder (a link goes, never what it points to). Step: remove.
FileOutcome removeFile(const std::filesystem::path& file);
// Removes a folder only when it is empty; a link, even to a folder, stays. Step: remove.
FileOutcome removeEmptyFolder(const std::filesystem::path& folder);

} // namespace common
