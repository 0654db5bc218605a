#pragma once

#include "common/file_status.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace launcher::core::quake {

// The folders a walk entered so far, by identity (a bind mount or a looping network folder
// shows one folder under another path): one open-addressing table, so that a walk of a
// hundred thousand folders makes no allocation per folder.
class EnteredFolders {
  public:
    EnteredFolders() : slots_(4096) {}
    // False when the folder was entered before.
    bool enter(const common::FileIdentity& identity) {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        if (!place(slots_, identity))
            return false;
        ++count_;
        return true;
    }

  private:
    struct Slot {
        common::FileIdentity identity;
        bool used = false;
    };

    static bool place(std::vector<Slot>& slots, const common::FileIdentity& identity) {
        const size_t mask = slots.size() - 1;
        for (size_t at = hash(identity) & mask;; at = (at + 1) & mask) {
            if (!slots[at].used) {
                slots[at] = {identity, true};
                return true;
            }
            if (slots[at].identity == identity)
                return false;
        }
    }
    static size_t hash(const common::FileIdentity& identity) {
        uint64_t h = identity.inode * 0x9e3779b97f4a7c15ull ^ identity.device;
        h ^= h >> 31;
        return size_t(h * 0xbf58476d1ce4e5b9ull ^ (h >> 29));
    }
    void grow() {
        std::vector<Slot> larger(slots_.size() * 2);
        for (const Slot& slot : slots_)
            if (slot.used)
                place(larger, slot.identity);
        slots_ = std::move(larger);
    }

    std::vector<Slot> slots_; // a power of two, at most half full
    size_t count_ = 0;
};

} // namespace launcher::core::quake
