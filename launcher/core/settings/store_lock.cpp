#include "launcher/core/settings/store_lock.h"

#include "common/file_lock.h"
#include "launcher/core/settings/settings_error.h"

#include <cerrno>
#include <iostream>
#include <map>
#include <mutex>
#include <utility>

namespace launcher::core::settings {
namespace {

struct Held {
    common::UniqueFd fd; // closing it drops the lock
    int holders = 0;
};

std::mutex& heldMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, Held>& heldLocks() {
    static std::map<std::string, Held> held;
    return held;
}

// A file system without locks (an NFS home without its lock service, some FUSE folders)
// would make every launcher unusable if it refused: the store is still replaced whole at
// every write, so the worst left is what there was before locks, two launchers writing at
// the same moment and one losing its change. Said once, on stderr: the window has nothing
// the player could do about it.
void warnUnlocked(const std::filesystem::path& folder, const std::error_code& error) {
    static bool warned = false;
    if (std::exchange(warned, true))
        return;
    std::cerr << "grimvale: the settings folder " << folder.string() << " cannot be locked ("
              << error.message() << "): two Grimvales writing their settings at once may lose a change\n";
}

} // namespace

StoreLock::StoreLock(const std::filesystem::path& storeFile, std::chrono::milliseconds limit) {
    const std::filesystem::path folder = storeFile.parent_path().empty() ? "." : storeFile.parent_path();
    std::string key = folder.string();
    std::lock_guard guard(heldMutex());
    Held& held = heldLocks()[key];
    if (held.holders == 0) {
        std::error_code ec; // the store's folder may not exist before its first open
        std::filesystem::create_directories(folder, ec);
        const common::FileOutcome outcome = common::lockExclusively(folder, held.fd, limit);
        if (!outcome.done()) {
            heldLocks().erase(key);
            if (outcome.error == std::errc::timed_out)
                throw SettingsError("Another Grimvale is writing its settings (" + storeFile.string() +
                                    "): try again when it has finished");
            if (outcome.failed == common::FileStep::lock)
                warnUnlocked(folder, outcome.error);
            // A folder that cannot be opened fails later, at the write, with its own reason.
            return;
        }
    }
    ++held.holders;
    key_ = std::move(key);
}

StoreLock::StoreLock(StoreLock&& other) noexcept : key_(std::exchange(other.key_, {})) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        unlock();
        key_ = std::exchange(other.key_, {});
    }
    return *this;
}

StoreLock::~StoreLock() {
    unlock();
}

void StoreLock::unlock() {
    if (key_.empty())
        return;
    std::lock_guard guard(heldMutex());
    auto it = heldLocks().find(key_);
    key_.clear();
    if (it == heldLocks().end() || --it->second.holders > 0)
        return;
    heldLocks().erase(it); // closing the last descriptor drops the lock
}

} // namespace launcher::core::settings
