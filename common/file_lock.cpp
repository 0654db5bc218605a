#include "common/file_lock.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>

namespace common {
namespace {

// A wait for the lock in the kernel, by a thread of its own so that the caller can give up
// at its limit. A lock let go wakes the kernel's waiters at once, where a poll would sleep
// through the moment and lose every time to a holder that takes the lock again at once.
struct KernelWait {
    std::mutex mutex;
    std::condition_variable ended;
    UniqueFd fd;
    bool finished = false;
    bool abandoned = false;
    int error = 0;

    void run() {
        int result;
        while ((result = ::flock(fd.get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        const int failure = result != 0 ? errno : 0;
        std::lock_guard guard(mutex);
        finished = true;
        error = failure;
        if (abandoned)
            fd = UniqueFd(); // the caller gave up: the lock goes as soon as it came
        ended.notify_one();
    }
};

} // namespace

FileOutcome lockExclusively(const std::filesystem::path& path, UniqueFd& held,
                            std::chrono::milliseconds limit) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer; it does not make flock give up.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return FileOutcome::failure(FileStep::open, errno);
    int result;
    while ((result = ::flock(fd.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        held = std::move(fd);
        return {};
    }
    if (errno != EWOULDBLOCK)
        return FileOutcome::failure(FileStep::lock, errno);
    // Not a timer signal: a signal is the whole process's, and its handler would be too.
    // A wait given up leaves its thread waiting until the holder lets go.
    auto wait = std::make_shared<KernelWait>();
    wait->fd = std::move(fd);
    std::thread([wait] { wait->run(); }).detach();
    std::unique_lock lock(wait->mutex);
    if (!wait->ended.wait_for(lock, limit, [&] { return wait->finished; })) {
        wait->abandoned = true;
        return FileOutcome::failure(FileStep::lock, ETIMEDOUT);
    }
    if (wait->error != 0)
        return FileOutcome::failure(FileStep::lock, wait->error);
    held = std::move(wait->fd);
    return {};
}

} // namespace common
