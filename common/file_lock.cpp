#include "common/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace common {

FileOutcome lockExclusively(const std::filesystem::path& path, UniqueFd& held) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer; it does not make flock give up.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return FileOutcome::failure(FileStep::open, errno);
    int result;
    while ((result = ::flock(fd.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0)
        return FileOutcome::failure(FileStep::lock, errno);
    held = std::move(fd);
    return {};
}

} // namespace common
