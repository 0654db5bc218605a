#pragma once

#include "launcher/core/user_places.h"

#include <filesystem>
#include <string>

// What a Flatpak application sees of the machine: the folders it is granted, less those
// Flatpak keeps for its own runtime whatever it is told (its /usr is the runtime's, so a
// grant of /usr/share/games/quake or a link into it leads nowhere).
namespace launcher::core::quake {

// The folder Flatpak keeps for itself ("/usr", "/etc", …, as the host names it) that `path`
// really lies in once its links are followed; empty when it may be granted.
std::string flatpakReservedFolder(const std::filesystem::path& path, const UserPlaces& places);

// A file or folder an engine on `quakeDir` (its id1 and pak files) and `baseDir` needs that
// a Flatpak application cannot be given, with the reserved folder it lies in; empty when none.
struct HiddenFromFlatpak {
    std::filesystem::path path;
    std::string reservedFolder;
};
HiddenFromFlatpak hiddenFromFlatpak(const std::filesystem::path& quakeDir,
                                    const std::filesystem::path& baseDir, const UserPlaces& places);

} // namespace launcher::core::quake
