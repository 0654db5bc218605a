#pragma once

#include <filesystem>
#include <string>

namespace launcher::core::settings {

// An exclusive advisory lock on the folder holding the settings file, held from
// the store's open to its release, so that two launchers (a window and a command line)
// never write over each other's records. The store itself is replaced by a rename at
// every write, so it cannot carry the lock, and the folder needs no extra file. Within
// one process the lock is shared by nested holders, which would otherwise wait for
// themselves.
class StoreLock {
  public:
    StoreLock() = default;
    // Waits for the lock; a folder that cannot be opened leaves the store unlocked, as
    // it was before locks existed (a read-only folder fails later, at the write).
    explicit StoreLock(const std::filesystem::path& storeFile);
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    void unlock();

  private:
    std::string key_;
};

} // namespace launcher::core::settings
