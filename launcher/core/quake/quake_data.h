#pragma once

#include "launcher/core/user_places.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::core::quake {

// Told from the data, never from a folder's name.
enum class QuakeEdition {
    unknown,    // a quake.exe folder without pak files in id1: taken as it is
    shareware,  // a pak0.pak without the later episodes: add-on levels cannot be played
    rerelease,  // the whole game in one pak0.pak (the later episodes' maps, or gfx/pop.lmp)
    registered, // the original: pak1.pak beside pak0.pak
};

// How much an edition is worth looking for: the original (every engine reads it) and a
// quake.exe folder taken as it is, then the re-release, then the shareware.
int preference(QuakeEdition edition);

// What a folder holds of Quake. Names are matched without regard to case.
struct QuakeFolderContents {
    bool quakeExe = false;
    std::filesystem::path id1; // as spelled on disk; empty when there is none
    bool pak0 = false;
    QuakeEdition edition = QuakeEdition::unknown;

    // A Quake folder: id1 holding pak0.pak, or quake.exe beside id1.
    bool qualifies() const { return !id1.empty() && (pak0 || quakeExe); }
};

QuakeFolderContents inspectQuakeFolder(const std::filesystem::path& folder);

// The places Quake is installed to by Steam, distributions, engines and people, probed
// in this order without a walk: every Steam library's steamapps/common/Quake and its
// rerelease, /usr/share/games/quake, /usr/local/share/quake, ~/.quakespasm, ~/.ironwail,
// ~/.darkplaces, ~/.vkquake, ~/.var/app/*/data, ~/quake, ~/Quake.
std::vector<std::filesystem::path> knownQuakePlaces(const UserPlaces& places);

struct FoundQuake {
    std::string folder; // ends in "/"
    QuakeEdition edition;
};

// The known place of the most preferred edition, the first of those.
std::optional<FoundQuake> probeKnownPlaces(const UserPlaces& places);

// Folders the launcher must never change: inside a Steam library (Steam may undo or
// report it) or below the system's /usr, as written or with its links resolved.
bool isProtectedFolder(const std::filesystem::path& folder, const UserPlaces& places);

// The status text for a Quake that cannot play add-on levels.
inline constexpr const char* kSharewareNotice =
    "Shareware Quake found: add-on levels need the registered game";

} // namespace launcher::core::quake
