#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace launcher::core::quake {

// The upstream version of an installed Debian package, as dpkg's status file records it
// ("Version: 1:0.95.1+dfsg-2" gives "0.95.1": no epoch, repack suffix nor Debian revision).
// Nothing when the package is not installed there or its version is not a plain one.
std::optional<std::string> installedPackageVersion(std::string_view status, std::string_view package);

// The same read from the status file (a size limit; nothing when it cannot be read): the
// version of a program in /usr/games is known without starting the engine.
std::optional<std::string> installedPackageVersion(const std::filesystem::path& statusFile,
                                                   std::string_view package);

} // namespace launcher::core::quake
