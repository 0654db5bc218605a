/*
 * Makes a folder or accepts an existing one, and judges both by the same test.
 */
#include "launcher/platform/private_folder.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace launcher::platform {

bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    // 0077 covers group and others: mode 0700 passes, 0750 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

bool makePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

} // namespace launcher::platform
