#pragma once

#include "launcher/core/user_places.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::quake {

// The library folders named by Steam's libraryfolders.vdf (a KeyValues text): every
// "path" value of the current format, and the numbered values of the older one
// ("LibraryFolders" { "1" "/games/Steam" }), in the order written, without repeats.
// Anything malformed is skipped; the parse never fails.
std::vector<std::string> parseLibraryFolders(std::string_view vdf);

// The Steam roots of this user: ~/.steam/steam, ~/.local/share/Steam and the same two in
// the Flatpak Steam's folder (~/.var/app/com.valvesoftware.Steam/), those that exist.
std::vector<std::filesystem::path> steamRoots(const UserPlaces& places);

// Every Steam library: each root, then the libraries its libraryfolders.vdf files name
// (steamapps/ and config/), each folder once however it is reached.
std::vector<std::filesystem::path> steamLibraries(const UserPlaces& places);

} // namespace launcher::core::quake
