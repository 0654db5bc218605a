#pragma once

#include "common/file_status.h"
#include "common/files.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A folder opened for a walk: its subfolders are opened relative to it, so a deep tree is
// not looked up from its root again for every folder, and its entries are read in large
// pieces without a copy of each name.
namespace common {

class OpenFolder {
  public:
    // `name` inside `parent`; with no parent, a path (absolute or from the working folder).
    // A link is followed only when `followLink`. Not open when it cannot be opened.
    OpenFolder(const OpenFolder* parent, const std::string& name, bool followLink);
    bool isOpen() const { return fd_.get() >= 0; }
    std::optional<FileIdentity> identity() const;
    // True on the local file systems (ext4, tmpfs, xfs) that fill every read of a listing up to
    // the last entry that fits: a read that leaves room for the longest entry is the last.
    // Network and FUSE file systems may return less, so on them the reading goes on to an
    // empty read.
    bool fillsEveryRead() const;

  private:
    friend class FolderEntries;
    friend std::optional<FileIdentity> identityOf(const OpenFolder* parent, const std::string& name);
    UniqueFd fd_;
};

// The identity of `name` inside `parent` (or of a path, with no parent), link followed:
// for a folder that is there but cannot be opened.
std::optional<FileIdentity> identityOf(const OpenFolder* parent, const std::string& name);

struct EntryView {
    std::string_view name; // valid until the next call of next()
    EntryType type;        // the entry itself: a link is a link
    std::uint64_t inode;   // as listed: for a mount point, the folder it covers
};

// The inode numbers a listing gave for "." and "..", 0 for one it did not give.
struct DotInodes {
    std::uint64_t self = 0, parent = 0;
    bool operator==(const DotInodes&) const = default;
};

// When a read that leaves room for the longest entry may be taken as the listing's last.
struct ShortReadEnd {
    bool filling = false; // the folder's file system fills every read (OpenFolder::fillsEveryRead)
    // When `filling` is known of the parent only: it holds for this folder when its "." is the
    // entry the parent listed and its ".." the parent, which is never so for the root of a
    // mount (its ".." is itself, or a folder of another tree).
    std::optional<DotInodes> ifDotsAre;
};

// The entries of an open folder but "." and "..", in the file system's order. An entry
// whose type the listing leaves unknown (some file systems never give it) is looked at.
class FolderEntries {
  public:
    // `buffer` (aligned as new[] gives it) holds the pieces read: 32 KiB or more reads most
    // folders in one call. Without `shortReadEnd` the reading goes on to an empty read.
    FolderEntries(const OpenFolder& folder, std::span<char> buffer, ShortReadEnd shortReadEnd = {})
        : folder_(folder), buffer_(buffer), shortReadEnd_(shortReadEnd) {}
    // The next entry, or nothing at the end (or when the folder cannot be read further).
    std::optional<EntryView> next();
    // The dots listed so far: all of them once next() gave nothing.
    DotInodes dots() const { return dots_; }
    // The reads made so far.
    int reads() const { return reads_; }

    // Tests: every listed type is taken as unknown, as such a file system reports it.
    static inline bool testTypesUnknown = false;

  private:
    const OpenFolder& folder_;
    std::span<char> buffer_;
    size_t filled_ = 0, at_ = 0;
    ShortReadEnd shortReadEnd_;
    DotInodes dots_;
    int reads_ = 0;
    bool lastReadShort_ = false;
    bool ended_ = false;
};

} // namespace common
