#pragma once

#include <string>

namespace launcher::platform {

// An exclusive lock on a file, held while the object lives. The kernel drops it when
// the process ends, so a crashed copy never keeps the next one out.
class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Opens (making it when missing) the file at `path` and tries to lock it without
    // waiting. False when another holder has it or the file cannot be opened.
    bool tryTake(const std::string& path);
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace launcher::platform
