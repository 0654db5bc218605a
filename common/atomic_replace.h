#pragma once

#include "common/file_outcome.h"

#include <filesystem>
#include <string_view>

namespace common {

// Replaces `file` with `bytes`: writes a temporary file beside it, flushes that to the disk
// and renames it over the old one, so that a crash at any point leaves either the old or
// the new file, never a torn one. On a failure the temporary file is gone and `file` is as it
// was. The folder must exist. Steps: createTemporary, write, flush, close, rename.
FileOutcome replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace common
