#pragma once

#include "common/medium/medium.h"
#include "launcher/core/places.h"
#include "launcher/core/quake/level_start.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace launcher::cli {

// Exit statuses of the level commands.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandFailed = 1;

// What the level commands work with.
struct LevelCommandSetup {
    core::Places places;
    std::shared_ptr<const common::medium::Medium> medium; // the CD
    std::string quakeDir;                                 // given on the command line ("" to search)
    std::ostream& out;
    std::ostream& err;
    bool progressOnTerminal = false; // one updating line on `err`
    core::quake::ProgramStart start = common::startWatched;
};

// One line a level: title, "installed" or "available", map name, then the level's own
// choices where it has them ("Skill=Hard", "Engine=PATH") (tab-separated); then,
// for a CD with audio tracks, one line on its music ("Music: installed (N tracks)").
int listLevels(LevelCommandSetup& setup);
// Every title, or every level when `titles` is empty and `all` is set.
int installLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all);
int uninstallLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all);
// Starts Quake on an installed level, as the run screen does, and watches its first
// seconds: an engine that ends with an error within them fails the command with its error line.
// Continuing a level without a save fails, naming where saves were looked for.
int playLevel(LevelCommandSetup& setup, const std::string& title,
              const core::quake::StartChoices& choices = {});

} // namespace launcher::cli
