/*
 * Removes one entry with a single system call; an entry that is already missing is reported as a
 * failure too.
 */
#include "common/file_removal.h"

#include <cerrno>
#include <unistd.h>

namespace common {

FileOutcome removeFile(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0)
        return FileOutcome::failure(FileStep::remove, errno);
    return {};
}

FileOutcome removeEmptyFolder(const std::filesystem::path& folder) {
    if (::rmdir(folder.c_str()) != 0)
        return FileOutcome::failure(FileStep::remove, errno);
    return {};
}

} // namespace common
