#pragma once

#include "launcher/core/user_places.h"

#include <filesystem>
#include <string>
#include <vector>

namespace launcher::core {

// Where this run of the launcher keeps and looks for things, read from the environment
// once at the start; nothing below reads the environment again.
struct Places {
    std::filesystem::path settingsFile;            // absolute, whatever the current folder becomes
    std::vector<std::string> quakeRoots;           // walked when no known place holds Quake
    std::vector<std::filesystem::path> mediaRoots; // where a CD or a copy of it may be mounted
    std::filesystem::path downloads;               // the user's download folder, for disc images
    UserPlaces user;                               // home, data, system, PATH and this run's engine
};

} // namespace launcher::core
