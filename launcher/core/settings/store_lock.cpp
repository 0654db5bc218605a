#include "launcher/core/settings/store_lock.h"

#include "common/file_lock.h"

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

} // namespace

StoreLock::StoreLock(const std::filesystem::path& storeFile) {
    const std::filesystem::path folder = storeFile.parent_path().empty() ? "." : storeFile.parent_path();
    std::string key = folder.string();
    std::lock_guard guard(heldMutex());
    Held& held = heldLocks()[key];
    if (held.holders == 0) {
        std::error_code ec; // the store's folder may not exist before its first open
        std::filesystem::create_directories(folder, ec);
        if (!common::lockExclusively(folder, held.fd).done()) {
            heldLocks().erase(key);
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
