/*
 * Opens folders relative to an open parent and walks their entries straight from the records
 * getdents64 writes. FolderEntries::next() refills the caller's buffer once it is used up, steps
 * over one record at a time and returns a view into that buffer, so the buffer and the OpenFolder
 * must both outlive the walk. The "." and ".." records are held back in dots_, which also helps to
 * decide whether a short read was the last.
 */
#include "common/open_folder.h"

#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace common {

OpenFolder::OpenFolder(const OpenFolder* parent, const std::string& name, bool followLink)
    : fd_(::openat(parent ? parent->fd_.get() : AT_FDCWD, name.c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW))) {}

std::optional<FileIdentity> OpenFolder::identity() const {
    struct stat st {};
    if (!isOpen() || ::fstat(fd_.get(), &st) != 0)
        return std::nullopt;
    return FileIdentity{std::uintmax_t(st.st_dev), std::uintmax_t(st.st_ino)};
}

bool OpenFolder::fillsEveryRead() const {
    struct statfs fs {};
    if (!isOpen() || ::fstatfs(fd_.get(), &fs) != 0)
        return false;
    return fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == TMPFS_MAGIC || fs.f_type == XFS_SUPER_MAGIC;
}

std::optional<FileIdentity> identityOf(const OpenFolder* parent, const std::string& name) {
    struct stat st {};
    if (::fstatat(parent ? parent->fd_.get() : AT_FDCWD, name.c_str(), &st, 0) != 0)
        return std::nullopt;
    return FileIdentity{std::uintmax_t(st.st_dev), std::uintmax_t(st.st_ino)};
}

namespace {

EntryType typeOf(unsigned char type) {
    return type == DT_DIR   ? EntryType::folder
           : type == DT_REG ? EntryType::file
           : type == DT_LNK ? EntryType::symlink
                            : EntryType::other;
}

EntryType typeAt(int folder, const char* name) {
    struct stat st {};
    // An entry that has gone since it was listed, or cannot be examined, counts as other and does
    // not end the walk.
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryType::other;
    return S_ISDIR(st.st_mode)   ? EntryType::folder
           : S_ISREG(st.st_mode) ? EntryType::file
           : S_ISLNK(st.st_mode) ? EntryType::symlink
                                 : EntryType::other;
}

} // namespace

std::optional<EntryView> FolderEntries::next() {
    for (;;) {
        if (at_ >= filled_) {
            // Decided only once the buffer is used up, so that dots_ already holds what the last
            // read listed.
            const bool shortReadIsLast = lastReadShort_ && shortReadEnd_.filling &&
                                         (!shortReadEnd_.ifDotsAre || *shortReadEnd_.ifDotsAre == dots_);
            if (ended_ || shortReadIsLast || !folder_.isOpen())
                return std::nullopt;
            const ssize_t got = ::getdents64(folder_.fd_.get(), buffer_.data(), buffer_.size());
            ++reads_;
            // Zero is the end and a negative value an error; both set ended_, so later calls
            // return nothing without another read.
            if (got <= 0) {
                ended_ = true;
                return std::nullopt;
            }
            filled_ = size_t(got);
            at_ = 0;
            // The longest entry: its header, a name of 255 bytes and its end, to 8 bytes.
            constexpr size_t kLongestEntry = (offsetof(dirent64, d_name) + 256 + 7) / 8 * 8;
            // On 64-bit Linux the name starts at byte 19, which makes the longest entry 280 bytes:
            // with a buffer of 32768, a read of 32488 bytes or less is short.
            lastReadShort_ = filled_ + kLongestEntry <= buffer_.size();
        }
        const auto* entry = reinterpret_cast<const dirent64*>(buffer_.data() + at_);
        at_ += entry->d_reclen;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            (name.size() == 1 ? dots_.self : dots_.parent) = entry->d_ino;
            continue;
        }
        const unsigned char type = testTypesUnknown ? (unsigned char)DT_UNKNOWN : entry->d_type;
        return EntryView{name, type == DT_UNKNOWN ? typeAt(folder_.fd_.get(), entry->d_name) : typeOf(type),
                         entry->d_ino};
    }
}

} // namespace common
