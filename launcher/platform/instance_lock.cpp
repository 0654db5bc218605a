/*
 * Takes a flock on a file and keeps it by keeping fd_ open; closing it drops the lock.
 */
#include "launcher/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace launcher::platform {

void InstanceLock::release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool InstanceLock::tryTake(const std::string& path) {
    if (fd_ >= 0)
        return true;
    // O_CLOEXEC keeps a program started from here from inheriting the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

} // namespace launcher::platform
