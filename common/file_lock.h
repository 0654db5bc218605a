#pragma once

#include "common/file_outcome.h"
#include "common/files.h"

#include <chrono>
#include <filesystem>

namespace common {

// Opens `path` (a file or a folder) for reading and takes an exclusive advisory lock (flock)
// on it, waiting at most `limit` for another holder to let go. The wait is the kernel's, in a
// thread of its own: given up at the limit, that thread waits on and lets the lock go as
// soon as it gets it. The lock is held while `held`
// keeps the descriptor and dropped when it closes it; a process that ends drops it too.
// On a failure `held` is left empty. Steps: open, lock; a wait that reaches the limit fails
// at lock with ETIMEDOUT, a file system without locks with the system's own error
// (ENOLCK, EOPNOTSUPP).
FileOutcome lockExclusively(const std::filesystem::path& path, UniqueFd& held,
                            std::chrono::milliseconds limit);

} // namespace common
