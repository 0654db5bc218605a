#pragma once

#include "common/file_outcome.h"
#include "common/files.h"

#include <filesystem>

namespace common {

// Opens `path` (a file or a folder) for reading and waits for an exclusive advisory lock
// (flock) on it, again after a signal interrupts the wait. The lock is held while `held`
// keeps the descriptor and dropped when it closes it; a process that ends drops it too.
// On a failure `held` is left empty. Steps: open, lock.
FileOutcome lockExclusively(const std::filesystem::path& path, UniqueFd& held);

} // namespace common
