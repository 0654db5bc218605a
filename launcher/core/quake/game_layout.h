#pragma once

#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/user_places.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::core::quake {

// The folder the game is given as (-game), and the name kept readable beside it in a
// Quake folder, as installs of old had it.
inline constexpr const char* kGameName = "grimvale";
inline constexpr const char* kOldGameFolder = "Grimvale";

// Where the levels go for one Quake folder and one engine, and the base folder the engine
// is started on.
struct GameLayout {
    enum class Place {
        quakeFolder, // the Quake folder itself: writable and named as the engine expects
        userFolder,  // the engine's own folder of game folders (~/.quakespasm/grimvale)
        ownBase,     // the launcher's base folder: lower-case links to the pak files
    };
    Place place = Place::quakeFolder;
    std::filesystem::path quakeDir; // the Quake data as found
    std::filesystem::path baseDir;  // given with -basedir; the working folder
    std::filesystem::path gameDir;  // the game folder: the levels go to its maps/
    // Why the engine cannot be started on this layout (a Flatpak engine and Quake in /usr, a
    // base folder holding '+'); empty when it can. The levels may still go in.
    std::string startRefusal = {};
};

class LayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// True when `engine` can read `quakeDir` by the names it has on disk.
bool namesSuitEngine(const std::filesystem::path& quakeDir, const Engine& engine);

// The Quake folder when it may be written and suits the engine; else the engine's user
// folder, when it has one and the names suit it; else the launcher's own base folder. A
// Steam library or a system folder is never written; a Quake folder whose path holds a '+'
// is never given to the engine. A Flatpak engine is given the Quake
// folder only when it is the engine's own data folder, and says when it cannot read it at all.
GameLayout planLayout(const std::filesystem::path& quakeDir, const Engine& engine, const UserPlaces& places);

// Every folder a layout may give the game folder for this Quake folder, whatever the
// engine: the Quake folder's, the engines' user folders' and the launcher's base's.
std::vector<std::filesystem::path> possibleGameFolders(const std::filesystem::path& quakeDir,
                                                       const UserPlaces& places);

// Makes what the layout needs before files are copied or the engine starts: the game
// folder (in a Quake folder also reachable as "Grimvale") and, for the launcher's base
// folder, id1 with a lower-case link to each pak file of the Quake folder. Never touches
// the Quake folder unless the layout goes there. Throws LayoutError.
void prepareLayout(const GameLayout& layout);

} // namespace launcher::core::quake
