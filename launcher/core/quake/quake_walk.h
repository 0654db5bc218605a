#pragma once

#include "launcher/core/feedback.h"

#include <string>
#include <vector>

namespace launcher::core::quake {

struct WalkOutcome {
    bool found = false;   // `last` holds id1 with pak0.pak, or quake.exe beside id1
    bool stopped = false; // the player stopped the walk
    std::string last;     // the folder the walk ended in ("…/"), also when it found nothing
};

// Walks the trees of `roots` (folder texts ending in "/") depth-first for a Quake folder:
// the first root's tree, then the others from the last to the second, the subfolders of a
// folder last name first. Never enters hidden folders or symbolic links, nor a folder with
// subfolders already entered under another path (a bind mount, a looping network folder), nor
// the subfolders of a folder holding quake.exe or id1/pak0.pak. A folder without subfolders
// that a bind mount shows twice may be listed twice: it leads nowhere further. Steps `ui`
// once per folder entered that is not such a folder, asks there whether to stop, and plays
// the talk cue whenever the count of folders still to walk is a multiple of ten.
WalkOutcome walkForQuake(const std::vector<std::string>& roots, Feedback& ui);

} // namespace launcher::core::quake
