#pragma once

#include "common/process.h"
#include "launcher/core/feedback.h"
#include "launcher/core/quake/level_choices.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/quake/quake_setup.h"
#include "launcher/core/quake/saved_games.h"

#include <filesystem>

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

// What one start asks for beyond the level's own choices.
struct StartChoices {
    std::string engine;         // this start's engine, over the level's own choice; empty: the level's
    std::optional<Skill> skill; // this start's skill; nothing: the level's
    bool continueSaved = false; // load the level's newest save in place of its map
};

// What the store holds of an installed level for its starts.
struct LevelRecord {
    std::string map; // "LevelFileName"
    LevelChoices choices;
    std::vector<std::string> mapNames; // the level's map, then every other map its install copied
    std::filesystem::path gameFolder;  // where the install put them; empty when no record says
};
LevelRecord readLevelRecord(const std::filesystem::path& settingsFile, const std::string& title);

// The engines that can start the level: those found (the program-wide choice or the first
// found first) that read the game folder it was installed in; every one when no record says.
std::vector<Engine> levelEngines(const std::string& quakeDir, const std::filesystem::path& settingsFile,
                                 const UserPlaces& places, const LevelRecord& level);

// The newest save of the level's maps where the setup's engine loads saves from.
std::optional<SavedGame> newestLevelSave(const QuakeSetup& setup, const LevelRecord& level,
                                         const UserPlaces& places);

enum class LevelStartOutcome {
    started,    // `started.program` runs
    notStarted, // the engine did not start: `started.error` says why
    noQuake,    // the search found none
    noEngine,   // no engine can run this Quake
    shareware,  // the shareware Quake cannot run an add-on level
    noSave,     // continuing was asked for and the level has no save
};

struct LevelStartResult {
    LevelStartOutcome outcome = LevelStartOutcome::noQuake;
    std::string quakeDir;
    std::optional<QuakeSetup> setup; // once Quake was found: the engine, or nothing
    common::LaunchRequest request;   // once the game folder was prepared
    common::WatchedStart started;
    std::optional<SavedGame> save; // the save continued
};

// The Quake folder a start or an install works on: the one given, which must be a Quake
// folder (std::runtime_error otherwise), else the search's answer, empty when none.
std::string findQuakeFolder(const std::string& given, const std::string& current, const QuakeSearch& search,
                            Feedback& ui);

// Finds Quake, chooses the engine (this start's, the level's, the program-wide one, the first
// found: "Ready — <engine>", or why none will start, on the status line), then with "Running
// Quake" and the cue "guncock.wav" prepares the game folder, builds the start line of the
// level's recorded map at its skill, or of its newest save ("No saved game" when there is
// none), and starts it; the status line is emptied once it
// is started or refused. Throws what preparing throws (MapNameError, LayoutError, SettingsError)
// and what `start` throws.
LevelStartResult startLevel(LevelStart& start, Feedback& ui, const StartChoices& choices = {});

} // namespace launcher::core::quake
