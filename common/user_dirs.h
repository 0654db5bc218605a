#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The value of `variable` ("XDG_DOWNLOAD_DIR") in the text of a user-dirs.dirs file:
// "$HOME/yyy" or "/yyy", quoted, the last assignment winning; nothing when it is absent
// or written in another form.
std::optional<std::filesystem::path> userDirFrom(std::string_view userDirsText, std::string_view variable,
                                                 const std::filesystem::path& home);

// The user's download folder as `xdg-user-dir DOWNLOAD` names it: from
// CONFIG_HOME/user-dirs.dirs (CONFIG_HOME: XDG_CONFIG_HOME, else HOME/.config), else the
// variable XDG_DOWNLOAD_DIR, else HOME. Empty when there is no home either.
std::filesystem::path downloadFolderFor(const std::string& configHome, const std::string& home,
                                        const std::optional<std::string>& downloadVariable);

} // namespace common
