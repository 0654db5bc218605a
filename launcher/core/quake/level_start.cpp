/*
 * Takes a level from its title in the settings to a running engine. The install records tell which
 * game folder and maps the level has; engines whose layout uses another game folder are passed
 * over when the level's own engine is looked up or a list is offered. startLevel runs the steps in
 * order: find Quake, read the record, settle the engine, pick a saved game if asked, then prepare
 * and start.
 */
#include "launcher/core/quake/level_start.h"

#include "common/text.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/quake/quake_data.h"
#include "launcher/core/settings/settings.h"

#include <algorithm>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

// Empty text stays empty instead of becoming "/", the root folder.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The game folder of a file an install copied: the folder above its "maps".
fs::path gameFolderOf(const fs::path& file) {
    // Climbs from the file, so the innermost "maps" decides: /q/Grimvale/maps/a.bsp gives
    // /q/Grimvale. The loop ends at the root, whose parent is itself; a file under no "maps" gives
    // an empty path.
    for (fs::path folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path())
        if (folder.filename() == "maps")
            return folder.parent_path();
    return {};
}

bool readsFolder(const QuakeSetup& setup, const fs::path& gameFolder) {
    std::error_code ec;
    // Compares what the paths lead to, so the "grimvale" link and the "Grimvale" folder count as
    // one. An error, such as a folder that does not exist, gives false.
    return fs::equivalent(setup.layout.gameDir, gameFolder, ec);
}

// The level's own engine while it reads the game folder the level was installed in (the Quake
// folder found may have changed since it was chosen); else none, as the run screen shows it.
std::string levelsOwnEngine(const std::string& quakeDir, const LevelRecord& level, const UserPlaces& places) {
    // With no recorded game folder there is nothing to compare, so the choice stands unchecked.
    if (level.choices.engine.empty() || level.gameFolder.empty())
        return level.choices.engine;
    std::optional<Engine> own = engineFromChoice(level.choices.engine, places);
    if (!own || !readsFolder(setupFor(quakeDir, *own, places), level.gameFolder))
        return {};
    return level.choices.engine;
}

} // namespace

LevelRecord readLevelRecord(const fs::path& settingsFile, const std::string& title) {
    settings::SettingsStore store = settings::SettingsStore::read(settingsFile);
    LevelRecord level;
    level.map = store.readString(title, "LevelFileName");
    level.choices = readLevelChoices(store, title);
    // The level's start map goes first; the other maps follow in record order, lower-case and
    // without duplicates.
    if (!level.map.empty())
        level.mapNames.push_back(common::asciiLowered(level.map));
    for (const std::string& file : install::recordRun(store, title, install::kFileRecord)) {
        const fs::path path(file);
        const fs::path game = gameFolderOf(path);
        if (game.empty())
            continue;
        // The first recorded file under a "maps" folder settles the game folder for the whole
        // level.
        if (level.gameFolder.empty())
            level.gameFolder = game;
        const std::string name = common::asciiLowered(path.filename().string());
        // Only files directly in "maps" count as maps: maps/Grim2.BSP adds "grim2", while a .bsp
        // in a subfolder of maps adds nothing.
        if (name.ends_with(".bsp") && path.parent_path().filename() == "maps") {
            std::string map = name.substr(0, name.size() - 4);
            if (std::find(level.mapNames.begin(), level.mapNames.end(), map) == level.mapNames.end())
                level.mapNames.push_back(std::move(map));
        }
    }
    store.release();
    return level;
}

std::vector<Engine> levelEngines(const std::string& quakeDir, const fs::path& settingsFile,
                                 const UserPlaces& places, const LevelRecord& level) {
    std::vector<Engine> engines =
        findEngines(userEngineChoice(places, storedEngineChoice(settingsFile)), quakeDir, places);
    // A level without a recorded game folder keeps the full list; otherwise a setup is worked out
    // for each engine to see where it would read the level.
    if (!level.gameFolder.empty())
        std::erase_if(engines, [&](const Engine& engine) {
            return !readsFolder(setupFor(quakeDir, engine, places), level.gameFolder);
        });
    return engines;
}

std::optional<SavedGame> newestLevelSave(const QuakeSetup& setup, const LevelRecord& level,
                                         const UserPlaces& places) {
    if (level.mapNames.empty())
        return std::nullopt;
    return newestSave(saveFolders(setup.engine, setup.layout, places), level.mapNames);
}

std::string findQuakeFolder(const std::string& given, const std::string& current, const QuakeSearch& search,
                            Feedback& ui) {
    // Only a search can return an empty folder; a folder that was given but does not qualify
    // throws instead, and no search replaces it.
    if (given.empty())
        return searchForQuake(current, search, ui);
    std::error_code ec;
    std::string folder = withSlash(fs::absolute(given, ec).string());
    if (!inspectQuakeFolder(folder).qualifies())
        throw std::runtime_error("no Quake in " + folder + " (id1 with pak0.pak, or quake.exe beside id1)");
    return folder;
}

// Each early return leaves `result` filled as far as the start got, so the caller can still tell
// the folder and setup. Nothing is prepared or started before the engine, edition and saved-game
// checks have passed.
LevelStartResult startLevel(LevelStart& start, Feedback& ui, const StartChoices& choices) {
    LevelStartResult result;
    result.quakeDir = findQuakeFolder(start.givenQuakeDir, start.currentQuakeDir, start.search, ui);
    if (result.quakeDir.empty())
        return result;
    const UserPlaces places = start.search.places.value_or(UserPlaces{});
    const LevelRecord level = readLevelRecord(start.search.settingsFile, start.title);
    // An engine chosen for this start wins over the level's own and is not checked against the
    // level's game folder.
    result.setup = resolveQuakeSetup(result.quakeDir, start.search.settingsFile, places,
                                     choices.engine.empty() ? levelsOwnEngine(result.quakeDir, level, places)
                                                            : choices.engine);
    ui.setStatus("Ready \x97 " + engineStatus(result.setup)); // an em dash in Windows-1252
    if (!result.setup) {
        result.outcome = LevelStartOutcome::noEngine;
        return result;
    }
    if (result.setup->edition == QuakeEdition::shareware) {
        result.outcome = LevelStartOutcome::shareware; // the status line says why
        return result;
    }
    // The skill chosen for this start comes first, then the level's stored one; the save name
    // stays empty unless a saved game is continued.
    GameStart begin{choices.skill.value_or(level.choices.skill), {}};
    if (choices.continueSaved) {
        result.save = newestLevelSave(*result.setup, level, places);
        if (!result.save) {
            ui.setStatus("No saved game");
            result.outcome = LevelStartOutcome::noSave;
            return result;
        }
        begin.saveName = result.save->name;
    }
    ui.setStatus("Running Quake");
    ui.setProgress(20);
    ui.repaint();
    ui.playCue("guncock.wav");
    // Remembered only now, so a start that stopped at an earlier check leaves the caller's current
    // folder as it was.
    start.currentQuakeDir = result.quakeDir;
    result.request = prepareStart(*result.setup, level.map, start.extraArguments, begin);
    result.started = start.start(result.request);
    // The status and progress are cleared whether or not the program started; the outcome alone
    // carries the difference.
    ui.setStatus("");
    ui.setProgress(0);
    ui.repaint();
    result.outcome = result.started.program ? LevelStartOutcome::started : LevelStartOutcome::notStarted;
    return result;
}

} // namespace launcher::core::quake
