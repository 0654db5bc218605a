/*
 * Answers questions about a path by asking the system afresh on every call, so an answer can be
 * out of date by the time it is used. Questions of type, size and identity share statusOf, which
 * turns any failed stat into an empty result.
 */
#include "common/file_status.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace common {
namespace {

std::optional<struct stat> statusOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

} // namespace

bool isFile(const std::filesystem::path& path) {
    const auto st = statusOf(path);
    return st && S_ISREG(st->st_mode);
}

bool isFolder(const std::filesystem::path& path) {
    const auto st = statusOf(path);
    return st && S_ISDIR(st->st_mode);
}

std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path) {
    const auto st = statusOf(path);
    if (!st || !S_ISREG(st->st_mode))
        return std::nullopt;
    return std::uintmax_t(st->st_size);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
    const auto st = statusOf(path);
    if (!st)
        return std::nullopt;
    // Inode numbers repeat across file systems, so the device is needed as well.
    return FileIdentity{std::uintmax_t(st->st_dev), std::uintmax_t(st->st_ino)};
}

bool isProgram(const std::filesystem::path& path) {
    // The file test matters because X_OK on a folder means permission to search it.
    return isFile(path) && ::access(path.c_str(), X_OK) == 0;
}

bool canWrite(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

std::optional<std::uintmax_t> freeBytes(const std::filesystem::path& path) {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0)
        return std::nullopt;
    // f_bavail counts units of f_frsize: 1000 units of 4096 bytes give 4096000.
    return std::uintmax_t(st.f_bavail) * std::uintmax_t(st.f_frsize);
}

bool onDiscFileSystem(const std::filesystem::path& path) {
    struct statfs fileSystem {};
    return ::statfs(path.c_str(), &fileSystem) == 0 &&
           (fileSystem.f_type == ISOFS_SUPER_MAGIC || fileSystem.f_type == UDF_SUPER_MAGIC);
}

} // namespace common
