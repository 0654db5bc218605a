#pragma once

#include "common/file_outcome.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace common {

// Replaces `file` with `bytes`: writes a temporary file beside it, flushes that to the disk
// and renames it over the old one, so that a crash at any point leaves either the old or
// the new file, never a torn one. On a failure the temporary file is gone and `file` is as it
// was. The folder must exist. Steps: createTemporary, write, flush, close, rename.
FileOutcome replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Appends bytes to the file being written; false once a write failed (the rest is ignored).
using ByteSink = std::function<bool(std::string_view)>;

// The same for bytes made piece by piece, never held whole: `produce` writes them through
// the sink it is given and returns false to stop. A stop, a failed write or an exception
// from `produce` (passed on) leaves no temporary file and `file` as it was.
// Steps: as above, and stopped.
FileOutcome replaceFileAtomically(const std::filesystem::path& file,
                                  const std::function<bool(const ByteSink&)>& produce);

} // namespace common
