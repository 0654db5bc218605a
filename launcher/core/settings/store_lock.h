#pragma once

#include <chrono>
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
    // Another launcher holds the lock only while it reads or writes the store (and while an
    // uninstall removes a level's files): a few milliseconds, a second on a slow disk. Five
    // seconds is far above that and still short enough for a player to wait out.
    static constexpr std::chrono::milliseconds kWaitLimit = std::chrono::seconds(5);

    StoreLock() = default;
    // Waits at most `limit` for the lock and throws SettingsError naming the store when
    // another holder keeps it longer. A folder that cannot be opened or a file system
    // without locks leaves the store unlocked (see the definition for why).
    explicit StoreLock(const std::filesystem::path& storeFile, std::chrono::milliseconds limit = kWaitLimit);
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
