#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct stat;

// File-system helpers every program uses; each caller words its own errors.
namespace common {

// Owns one file descriptor and closes it when it goes.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Why a whole-file read gave nothing.
enum class ReadFailure {
    none,
    missing,    // no such file
    notRegular, // a folder, pipe, device or socket: never read
    tooLarge,   // larger than the caller's limit
    unreadable, // exists but cannot be opened or read (errorNumber says why)
};

struct FileBytes {
    std::string bytes;
    ReadFailure failure = ReadFailure::none;
    int errorNumber = 0;
    explicit operator bool() const { return failure == ReadFailure::none; }
};

inline constexpr std::uintmax_t kNoSizeLimit = UINTMAX_MAX;

// Reads a regular file whole, following links. A pipe, device or socket is refused
// without reading it (it could block or never end), and so is a file over `limit` bytes.
FileBytes readWholeFile(const std::filesystem::path& file, std::uintmax_t limit = kNoSizeLimit);
// The first `count` bytes of a regular file (fewer when it is shorter), with the same refusal
// of pipes, devices and sockets: for a header that decides what the file is.
FileBytes readFileStart(const std::filesystem::path& file, std::size_t count);
// Opens `file` for reading, following links, when it is a regular file; `st` then describes
// it. A pipe is opened without waiting for a writer, and refused with anything else that is no
// regular file; the result carries only the failure.
FileBytes openRegularFile(const std::filesystem::path& file, UniqueFd& fd, struct stat& st);
// Reads a regular file of records ended by `separator` a piece of `pieceSize` bytes at a time,
// handing `take` each run of whole records read so far (the bytes through the last separator),
// and what is left at the end. For files of megabytes, whose single buffer would cost a page
// fault per 4 KiB. `take` answers false to stop. Refuses as readWholeFile does, and fails as
// tooLarge when more than `limit` bytes arrive without a separator.
FileBytes readRecordRuns(const std::filesystem::path& file, std::string_view separator, std::size_t pieceSize,
                         std::uintmax_t limit, const std::function<bool(std::string_view)>& take);
// A short English phrase for a failure ("not a regular file", "larger than 64 KiB", ...).
std::string describe(const FileBytes& result, std::uintmax_t limit = kNoSizeLimit);

enum class EntryType { folder, file, symlink, other };

struct FolderEntry {
    std::string name;
    EntryType type; // the entry itself: a link is reported as a link, never followed
    // With ListDetail::fileSizes: the size of a regular file, or of the one a link leads to.
    std::optional<std::uintmax_t> fileSize;
};

enum class ListDetail { types, fileSizes };

// The entries of `folder` but "." and "..", sorted by name so every walk is repeatable.
// False when the folder cannot be read (`entries` is then left as it was). The sizes are
// looked up inside the open folder, not from the root of the path again for each file.
bool listFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                ListDetail detail = ListDetail::types);

// Writes all of `bytes`, again after an interrupted or partial write. Returns 0, or the
// error number (ENOSPC when the device takes no more).
int writeAll(int fd, std::string_view bytes);

} // namespace common
