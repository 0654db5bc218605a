#pragma once

#include "launcher/core/feedback.h"
#include "launcher/core/user_places.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::core::quake {

// Where and how a search for Quake runs. Folder texts end in "/".
struct QuakeSearch {
    std::filesystem::path settingsFile;
    // Walked in the order of the drive rule: the first root's tree, then the others from
    // the last to the second. Roots that are not folders are skipped.
    std::vector<std::string> roots;
    std::string finalStatus; // install screen: empty; run screen: "Ready"
    // Where Steam, distributions and engines keep Quake, probed before the walk; nothing
    // probed when absent.
    std::optional<UserPlaces> places = std::nullopt;
};

// The roots for these values of GRIMVALE_QUAKE_ROOTS (colon-separated; nothing: unset) and
// HOME: the listed ones when set, else home, /usr/local/games, /usr/share/games, /opt,
// /media, /mnt, /run/media.
std::vector<std::string> searchRootsFor(const std::optional<std::string>& quakeRoots,
                                        const std::string& home);

// The Quake folder ("…/" holding id1 with pak0.pak, or quake.exe beside id1, all names
// matched without regard to case) or the empty text. `currentQuakeDir` (the folder
// remembered in this run) or the stored "QuakeDir" is taken while it holds a file
// "quake.exe" or still is a Quake folder and no known place holds a more preferred edition
// (the known places are not probed for the original registered game). Otherwise the known
// places are probed, and when they hold no Quake better than the shareware the roots are
// walked depth-first, never entering hidden folders or symbolic links, nor a folder already
// entered under another path (a bind mount, a looping network folder). A registered Quake
// wins over a shareware one found first. "QuakeDir" is stored at the end of every search.
// The caller keeps the result as its Quake folder of this run and passes it back next time.
// A walk the player stops returns the empty text with the status "Stopped" and stores nothing.
std::string searchForQuake(const std::string& currentQuakeDir, const QuakeSearch& search, Feedback& ui);

// Stores the folder the user named (--quake) as the remembered one, made absolute, when it
// is a Quake folder. Returns why it was refused, or the empty text.
std::string rememberQuakeFolder(const std::filesystem::path& settingsFile, const std::string& folder);

// True when `folder` holds a file (or a link to one) named "quake.exe" in any case.
bool holdsQuakeExe(const std::string& folder);

} // namespace launcher::core::quake
