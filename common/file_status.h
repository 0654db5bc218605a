#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

// Questions to the file system about one path. Each follows links, as opening the path
// would, and answers no (false, nothing) when the path cannot be looked at.
namespace common {

// A regular file (a link to one counts).
bool isFile(const std::filesystem::path& path);
// A folder (a link to one counts).
bool isFolder(const std::filesystem::path& path);
// The size of a regular file; nothing for anything else.
std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path);

// What tells one file or folder from every other while both exist: two paths with the same
// identity (a bind mount, a link) name the same thing.
struct FileIdentity {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// A regular file this user may execute.
bool isProgram(const std::filesystem::path& path);
// This user may create and remove entries in it (a folder) or write it (a file).
bool canWrite(const std::filesystem::path& path);

// The bytes an unprivileged user may still write on the file system holding `path`.
std::optional<std::uintmax_t> freeBytes(const std::filesystem::path& path);

// True when `path` lies on a disc's file system (ISO 9660 or UDF): a drive that reads one
// place at a time, so reading two files at once only makes it seek.
bool onDiscFileSystem(const std::filesystem::path& path);

} // namespace common
