#include "common/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace common {

FileOutcome lockExclusively(const std::filesystem::path& path, UniqueFd& held,
                            std::chrono::milliseconds limit) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer; it does not make flock give up.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return FileOutcome::failure(FileStep::open, errno);
    // Polled rather than interrupted by a timer: an alarm is the whole process's and would
    // race with the other threads' own; a poll every few milliseconds costs nothing beside a
    // write that waits for another launcher.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::chrono::milliseconds pause(1);
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return FileOutcome::failure(FileStep::lock, errno);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return FileOutcome::failure(FileStep::lock, ETIMEDOUT);
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    held = std::move(fd);
    return {};
}

} // namespace common
