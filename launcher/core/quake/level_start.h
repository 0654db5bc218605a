#pragma once

#include "common/process.h"
#include "launcher/core/feedback.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/quake/quake_setup.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace launcher::core::quake {

using ProgramStart = std::function<common::WatchedStart(const common::LaunchRequest&)>;

// One start of Quake on an installed level, from the run screen or the command line.
struct LevelStart {
    QuakeSearch search;           // settings, roots, places; its final status ends the search
    std::string& currentQuakeDir; // the Quake folder of this run: searched from, kept once Quake will start
    std::string givenQuakeDir;    // a folder the user named: taken without a search
    std::string title;            // the level, as the catalogue writes it
    std::vector<std::string> extraArguments;
    ProgramStart start = common::startWatched;
};

enum class LevelStartOutcome {
    started,    // `started.program` runs
    notStarted, // the engine did not start: `started.error` says why
    noQuake,    // the search found none
    noEngine,   // no engine can run this Quake
    shareware,  // the shareware Quake cannot run an add-on level
};

struct LevelStartResult {
    LevelStartOutcome outcome = LevelStartOutcome::noQuake;
    std::string quakeDir;
    std::optional<QuakeSetup> setup; // once Quake was found: the engine, or nothing
    common::LaunchRequest request;   // once the game folder was prepared
    common::WatchedStart started;
};

// The Quake folder a start or an install works on: the one given, which must be a Quake
// folder (std::runtime_error otherwise), else the search's answer, empty when none.
std::string findQuakeFolder(const std::string& given, const std::string& current, const QuakeSearch& search,
                            Feedback& ui);

// Finds Quake, chooses the engine ("Ready — <engine>", or why none will start, on the status
// line), then with "Running Quake" and the cue "guncock.wav" prepares the game folder, builds
// the start line of the level's recorded map and starts it; the status line is emptied once it
// is started or refused. Throws what preparing throws (MapNameError, LayoutError, SettingsError)
// and what `start` throws.
LevelStartResult startLevel(LevelStart& start, Feedback& ui);

} // namespace launcher::core::quake
