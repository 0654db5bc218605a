#pragma once

#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/quake/game_layout.h"
#include "launcher/core/user_places.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::quake {

// A save file is read only this far: the lines up to the map name fit in it many times.
inline constexpr std::size_t kSaveHeadLimit = 4096;
// FTE's own save (saves/NAME/info.fsv) puts the map after its players and settings.
inline constexpr std::size_t kFteSaveHeadLimit = 64 * 1024;
// A save of a large map is a few MiB; a file beyond this is no save.
inline constexpr std::uintmax_t kSaveFileLimit = 64ull * 1024 * 1024;

// What the head of a save tells: the lines before the light styles.
struct SaveHeader {
    std::string comment; // the level title and kills, as bytes, '_' standing for blanks
    int skill = 1;       // 0 to 3
    std::string mapName; // a plain map name, lower case
};

// One saved game the engine can load.
struct SavedGame {
    // What `+load` takes: the file name without ".sav" (whole when its extension is in other
    // letters), or the folder name of FTE's own save.
    std::string name;
    std::filesystem::path file;           // the save itself (FTE's own: its info.fsv)
    std::string mapName;                  // the map the save was made on, lower case
    std::string comment;                  // the header's comment text (level title and kills), as bytes
    int skill = 1;                        // the skill stored in the save (0 to 3); loading it sets it
    std::filesystem::file_time_type time; // the file's modification time
};

// The head of a save's text (its first bytes, at most kSaveHeadLimit): version 5, then
// the comment, 16 spawn parameters, the skill and the map. Nothing when it is not one, or
// the map name is not plain.
std::optional<SaveHeader> parseSaveHeader(std::string_view head);

// The head of FTE's own save (info.fsv, within kFteSaveHeadLimit): its version, the
// comment, the players, the server's settings (the skill among them), the maps kept
// from earlier levels, then the map. Nothing when it is not one, or the map is not plain.
std::optional<SaveHeader> parseFteSaveHeader(std::string_view head);

// The save in `file`: nothing when it is not a regular file (a link to one is taken), is
// larger than kSaveFileLimit, cannot be read, or its head is not a save's. Never throws.
std::optional<SavedGame> readSavedGame(const std::filesystem::path& file);

// FTE's own save in `folder` (GAME/saves/NAME, loaded by `load NAME`), as readSavedGame.
std::optional<SavedGame> readFteSavedGame(const std::filesystem::path& folder);

// The folders from which `engine`, started with `-basedir baseDir -game gameName`, loads a
// save by `load NAME`, where it writes them first: the game folder in its folder in home
// (Debian's quakespasm: only there; ironwail and vkQuake when built with one; DarkPlaces
// and FTE always; a Flatpak's within ~/.var/app/ID), then the game folder in the base
// folder. A quake.exe keeps them in the game folder beside id1.
std::vector<std::filesystem::path> saveFolders(const Engine& engine, const std::string& baseDir,
                                               const std::string& gameName, const UserPlaces& places);

// The same for the layout the level is started with: its base folder and kGameName.
std::vector<std::filesystem::path> saveFolders(const Engine& engine, const GameLayout& layout,
                                               const UserPlaces& places);

// The newest readable save in `folders` (NAME.sav, and FTE's saves/NAME) made on one of `mapNames` (compared
// without regard to case); nothing when none. Of saves as new as each other, the first folder's, then the
// smallest name. Bad, huge or unreadable files are passed over, never thrown.
std::optional<SavedGame> newestSave(const std::vector<std::filesystem::path>& folders,
                                    const std::vector<std::string>& mapNames);

} // namespace launcher::core::quake
