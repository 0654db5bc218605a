/*
 * Joins the stored engine choice, the engine lookup and the folder layout into one QuakeSetup, and
 * turns that into a start request. resolveQuakeSetup settles on an engine and passes it to
 * setupFor, which plans the layout; prepareStart later carries the plan out. Nothing is held in
 * memory between calls: the choice lives in the settings file and is read from there when needed.
 */
#include "launcher/core/quake/quake_setup.h"

#include "launcher/core/install/map_name.h"
#include "launcher/core/quake/engine_launch.h"
#include "launcher/core/settings/settings.h"

namespace fs = std::filesystem;

namespace launcher::core::quake {

std::string storedEngineChoice(const fs::path& settingsFile) {
    return settings::SettingsStore::read(settingsFile).readString("Main", "Engine");
}

void storeEngineChoice(const fs::path& settingsFile, const std::string& choice) {
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    store.writeString("Main", "Engine", choice);
    store.release();
}

std::string rememberEngineChoice(const fs::path& settingsFile, const std::string& choice,
                                 const UserPlaces& places) {
    // Called at the start: a path is kept as the user meant it from the folder they were in.
    std::error_code ec;
    const fs::path startFolder = fs::current_path(ec);
    std::string stored = absoluteEngineChoice(choice, startFolder);
    // Empty means forget, so it skips the lookup. A refusal returns before the write, leaving the
    // earlier choice stored.
    if (!stored.empty() && !engineFromChoice(stored, places))
        return "no Quake engine at '" + choice + "'";
    storeEngineChoice(settingsFile, stored);
    return {};
}

std::optional<QuakeSetup> resolveQuakeSetup(const std::string& quakeDir, const fs::path& settingsFile,
                                            const UserPlaces& places, const std::string& levelChoice) {
    if (quakeDir.empty())
        return std::nullopt;
    std::optional<Engine> engine;
    if (!levelChoice.empty())
        engine = engineFromChoice(levelChoice, places);
    // Also reached when a level choice was given but gave no engine, so a stale one falls back to
    // the user's choice instead of failing.
    if (!engine)
        engine = chooseEngine(userEngineChoice(places, storedEngineChoice(settingsFile)), quakeDir, places);
    if (!engine)
        return std::nullopt;
    return setupFor(quakeDir, *engine, places);
}

QuakeSetup setupFor(const std::string& quakeDir, const Engine& engine, const UserPlaces& places) {
    QuakeSetup setup;
    setup.edition = inspectQuakeFolder(quakeDir).edition;
    setup.engine = engine;
    setup.layout = planLayout(quakeDir, engine, places);
    return setup;
}

std::string engineStatus(const std::optional<QuakeSetup>& setup) {
    if (!setup)
        return "no Quake engine found";
    // The notice replaces the engine's name even though an engine was found.
    if (setup->edition == QuakeEdition::shareware)
        return kSharewareNotice;
    return setup->engine.name;
}

common::LaunchRequest prepareStart(const QuakeSetup& setup, const std::string& mapName,
                                   const std::vector<std::string>& extraArguments, const GameStart& start) {
    install::requirePlainMapName(mapName); // the store may have been edited since the install
    // Worked out earlier by planLayout; tested before prepareLayout so that a refused start makes
    // no folder.
    if (!setup.layout.startRefusal.empty())
        throw LayoutError(setup.layout.startRefusal);
    prepareLayout(setup.layout);
    return engineLaunch(setup.engine, setup.layout, mapName, extraArguments, start);
}

} // namespace launcher::core::quake
