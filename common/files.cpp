/*
 * Reads regular files, lists folders and writes to descriptors through plain system calls. The
 * three readers all start with openRegularFile, which fills a UniqueFd and the file's status; the
 * descriptor is then closed on every way out. The status size is only a first guess, since a file
 * can grow or shrink while it is read, so the readers go on until read reports the end or their
 * own bound is reached. Failures travel in the FileBytes result, which describe turns into words.
 */
#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

FileBytes failed(ReadFailure failure, int errorNumber = 0) {
    FileBytes result;
    result.failure = failure;
    result.errorNumber = errorNumber;
    return result;
}

std::string sizeText(std::uintmax_t bytes) {
    // A larger unit is used only when it divides evenly: 2048 becomes "2 KiB", but 1536 stays
    // "1536 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

FileBytes openRegularFile(const std::filesystem::path& file, UniqueFd& fd, struct stat& st) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    fd = UniqueFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        // The stat call below can overwrite errno, so the error of the open is kept first.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failed(ReadFailure::missing, error);
        // A socket cannot be opened at all; it is still "not a regular file".
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return failed(ReadFailure::notRegular);
        return failed(ReadFailure::unreadable, error);
    }
    // Asking the descriptor, not the path, ties the status to the file actually opened, even if
    // the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0)
        return failed(ReadFailure::unreadable, errno);
    if (!S_ISREG(st.st_mode))
        return failed(ReadFailure::notRegular);
    return {};
}

namespace {

// Reads into `out` until the end of the file or `cap` bytes; the count read, or -1 (errno set).
ssize_t readUpTo(int fd, std::string& out, std::uintmax_t cap) {
    // `out` comes in already sized to the expected length, and that size is the room for reading.
    // `done` counts the bytes that are real.
    size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file may have grown since fstat: read on, within the cap.
            if (done >= cap)
                break;
            // With 10 bytes expected and a cap of 100, a full buffer grows to 100; with a large
            // cap it grows by 64 KiB at a time.
            out.resize(static_cast<size_t>(std::min<std::uintmax_t>(cap, done + 65536)));
        }
        ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    // Cuts off the unused room, which would otherwise stay as zero bytes when the file ends early.
    out.resize(done);
    return static_cast<ssize_t>(done);
}

} // namespace

FileBytes readWholeFile(const std::filesystem::path& file, std::uintmax_t limit) {
    UniqueFd fd;
    struct stat st {};
    if (FileBytes refused = openRegularFile(file, fd, st); !refused)
        return refused;
    if (static_cast<std::uintmax_t>(st.st_size) > limit)
        return failed(ReadFailure::tooLarge);
    FileBytes result;
    result.bytes.resize(static_cast<size_t>(st.st_size));
    if (readUpTo(fd.get(), result.bytes, limit) < 0)
        return failed(ReadFailure::unreadable, errno);
    // A buffer filled to the limit fits both a file of exactly that size and a longer one, so one
    // more byte is asked for.
    if (result.bytes.size() == limit && limit != kNoSizeLimit) {
        char probe;
        ssize_t more;
        do
            more = ::read(fd.get(), &probe, 1);
        while (more < 0 && errno == EINTR);
        if (more > 0)
            return failed(ReadFailure::tooLarge);
    }
    return result;
}

// Gathers pieces in `held`, passes on everything up to the last separator in one call, and keeps
// the rest for the next round. With a newline as separator, the pieces "ab\nc" and "d\n" reach
// `take` as "ab\n" and "cd\n". The view is valid only during the call, because the bytes are
// erased afterwards. `pieceSize` must not be 0: a read of no bytes looks like the end of the file.
FileBytes readRecordRuns(const std::filesystem::path& file, std::string_view separator, std::size_t pieceSize,
                         std::uintmax_t limit, const std::function<bool(std::string_view)>& take) {
    UniqueFd fd;
    struct stat st {};
    if (FileBytes refused = openRegularFile(file, fd, st); !refused)
        return refused;
    std::string held; // the records not yet whole
    for (;;) {
        const size_t before = held.size();
        held.resize(before + pieceSize);
        const ssize_t got = ::read(fd.get(), held.data() + before, pieceSize);
        if (got < 0 && errno == EINTR) {
            // Takes back the added room, so the retry appends at the same place.
            held.resize(before);
            continue;
        }
        if (got < 0)
            return failed(ReadFailure::unreadable, errno);
        held.resize(before + size_t(got));
        if (got == 0) {
            // A last record without a separator is still delivered; nothing follows it, so the
            // answer does not matter.
            if (!held.empty())
                take(held);
            return {};
        }
        // A separator may straddle the pieces: look from just before the new bytes.
        const size_t from = before >= separator.size() ? before - separator.size() + 1 : 0;
        const size_t end = std::string_view(held).substr(from).rfind(separator);
        if (end != std::string_view::npos) {
            // rfind counts from `from`, so that is added back. With "abc\r" held, "\n" arriving
            // and "\r\n" as separator, `from` is 3, `end` is 0 and `whole` is 5.
            const size_t whole = from + end + separator.size();
            if (!take(std::string_view(held).substr(0, whole)))
                return {};
            held.erase(0, whole);
        } else if (held.size() > limit) {
            // Only bytes without a complete separator are measured against the limit; a run that
            // was handed over is not.
            return failed(ReadFailure::tooLarge);
        }
    }
}

FileBytes readFileStart(const std::filesystem::path& file, std::size_t count) {
    UniqueFd fd;
    struct stat st {};
    if (FileBytes refused = openRegularFile(file, fd, st); !refused)
        return refused;
    FileBytes result;
    // The size only sets the first buffer. A file that shows size 0 but has content is still read,
    // up to `count`.
    result.bytes.resize(std::min<size_t>(count, static_cast<size_t>(st.st_size)));
    if (readUpTo(fd.get(), result.bytes, count) < 0)
        return failed(ReadFailure::unreadable, errno);
    return result;
}

std::string describe(const FileBytes& result, std::uintmax_t limit) {
    switch (result.failure) {
    case ReadFailure::none:
        return {};
    case ReadFailure::missing:
        return "no such file";
    case ReadFailure::notRegular:
        return "not a regular file";
    case ReadFailure::tooLarge:
        // The result does not carry the limit, so the caller has to pass the one it read with.
        return limit == kNoSizeLimit ? "too large" : "larger than " + sizeText(limit);
    case ReadFailure::unreadable:
        return result.errorNumber ? std::string("cannot read it (") + std::strerror(result.errorNumber) + ")"
                                  : std::string("cannot read it");
    }
    return {};
}

bool listFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries, ListDetail detail) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::vector<FolderEntry> found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        // Some file systems do not fill in d_type, so the entry itself is looked at, without
        // following a link. If that fails too, it is listed as `other`.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode)   ? DT_DIR
                       : S_ISREG(st.st_mode) ? DT_REG
                       : S_ISLNK(st.st_mode) ? DT_LNK
                                             : 0;
        }
        EntryType kind = type == DT_DIR   ? EntryType::folder
                         : type == DT_REG ? EntryType::file
                         : type == DT_LNK ? EntryType::symlink
                                          : EntryType::other;
        std::optional<std::uintmax_t> size;
        if (detail == ListDetail::fileSizes && (kind == EntryType::file || kind == EntryType::symlink)) {
            struct stat st {};
            // This call follows links: a link to a regular file gets the target's size, while a
            // dangling link or one to a folder gets none.
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
                size = std::uintmax_t(st.st_size);
        }
        found.push_back({std::string(name), kind, size});
    }
    ::closedir(dir);
    // readdir promises no order, so sorting by name makes the list repeatable.
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    // The caller's list is replaced only here, so a folder that cannot be opened leaves it
    // untouched.
    entries = std::move(found);
    return true;
}

int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    // write may take only part of the bytes, so each round continues after those already written.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write of 0 bytes sets no errno; returning an error here keeps the loop from running
        // forever.
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace common
