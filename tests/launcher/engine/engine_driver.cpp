// The launcher's install and start of Quake without its screens, for the test that runs
// a real engine: the same core calls the install and run screens make.
//   engine_driver install CD TITLE
//   engine_driver uninstall CD TITLE
//   engine_driver play TITLE   (watches the engine's first seconds as the run screen does)
//   engine_driver saves TITLE  (where the chosen engine keeps saves; the level's newest)
// The environment says where Quake and the settings are, read as the launcher reads it.
#include "common/medium/medium.h"
#include "common/process.h"
#include "launcher/app/places.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/install/installer.h"
#include "launcher/core/quake/engine_watch.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/quake/quake_setup.h"
#include "launcher/core/quake/saved_games.h"
#include "launcher/core/settings/settings.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace launcher::core;

namespace {

// Stands in for the screens' feedback. Status goes to stderr, which leaves stdout to the folder
// and save lines that a calling test can read. Progress is stored so that it reads back as it was
// set.
struct PrintedFeedback : Feedback {
    int position = 0;
    std::string status;
    void setStatus(const std::string& text) override {
        status = text;
        // An empty text clears the status and is not worth a line.
        if (!text.empty())
            std::fprintf(stderr, "status: %s\n", text.c_str());
    }
    int progress() const override { return position; }
    void setProgress(int p) override { position = p; }
    void repaint() override {}
    void playCue(const std::string&) override {}
};

quake::QuakeSearch searchFromEnvironment(const Places& places, std::string finalStatus) {
    return {places.settingsFile, places.quakeRoots, std::move(finalStatus), places.user};
}

// The result is the process's exit code. Uninstalling has no failure value here: it returns 0
// unless it throws, and then main prints the error and returns 1.
int installOrUninstall(const Places& places, bool installing, const std::string& cd,
                       const std::string& title) {
    PrintedFeedback ui;
    catalogue::NullCatalogueView view;
    catalogue::Catalogue catalogue(common::medium::openMedium(cd));
    // The levels are loaded before the setup is put together, as both commands work on this
    // catalogue.
    catalogue.loadLevels("levels", places.settingsFile, view);
    std::string quakeDir;
    install::InstallSetup setup{catalogue, view, ui, quakeDir, searchFromEnvironment(places, "")};
    if (!installing) {
        install::uninstall(setup, title);
        return 0;
    }
    return install::install(setup, title) ? 0 : 1;
}

// Finds the Quake folder, resolves an engine for it, reads the level's map name from the settings,
// then starts the engine and waits for the verdict on it. A failed step ends the run with 1.
int play(const Places& places, const std::string& title) {
    PrintedFeedback ui;
    quake::QuakeSearch search = searchFromEnvironment(places, "Ready");
    std::string quakeDir = quake::searchForQuake("", search, ui);
    if (quakeDir.empty())
        return 1;
    std::optional<quake::QuakeSetup> setup =
        quake::resolveQuakeSetup(quakeDir, search.settingsFile, *search.places);
    // Printed before the check below, so the status is shown even when no engine could be
    // resolved.
    std::fprintf(stderr, "engine: %s\n", quake::engineStatus(setup).c_str());
    if (!setup)
        return 1;
    // The store is released as soon as the map name is read. An open store holds a lock that other
    // launchers wait for, and keeping it would block them while the engine is being watched.
    settings::SettingsStore store = settings::SettingsStore::open(search.settingsFile);
    std::string map = store.readString(title, "LevelFileName");
    store.release();
    common::WatchedStart started = common::startWatched(quake::prepareStart(*setup, map));
    // No program means the start itself failed. An engine that starts and then fails early is
    // reported by the verdict instead.
    if (!started.program) {
        std::fprintf(stderr, "cannot start: %s\n", started.error.c_str());
        return 1;
    }
    // The watch takes over the started program, so started.program must not be used after this
    // line.
    const quake::EngineVerdict verdict = quake::EngineWatch(std::move(started.program)).wait();
    if (verdict.failed)
        std::fprintf(stderr, "failed at once: %s\n", verdict.errorLine.c_str());
    return verdict.failed ? 1 : 0;
}

// Prints one "folder:" line for each save folder, then one "newest:" line. Having no save is an
// answer and not an error: it prints "newest: none" and returns 0. Only a missing Quake folder or
// engine gives 1.
int saves(const Places& places, const std::string& title) {
    PrintedFeedback ui;
    quake::QuakeSearch search = searchFromEnvironment(places, "");
    std::string quakeDir = quake::searchForQuake("", search, ui);
    // An empty folder becomes an empty setup, so the single check below covers both failures.
    std::optional<quake::QuakeSetup> setup =
        quakeDir.empty() ? std::nullopt
                         : quake::resolveQuakeSetup(quakeDir, search.settingsFile, *search.places);
    if (!setup)
        return 1;
    const std::vector<std::filesystem::path> folders =
        quake::saveFolders(setup->engine, setup->layout, *search.places);
    for (const auto& folder : folders)
        std::printf("folder: %s\n", folder.c_str());
    settings::SettingsStore store = settings::SettingsStore::open(search.settingsFile);
    std::string map = store.readString(title, "LevelFileName");
    store.release();
    // Only saves of this title's map are asked for, as a list of one.
    if (auto save = quake::newestSave(folders, {map}))
        std::printf("newest: %s %s skill %d\n", save->name.c_str(), save->mapName.c_str(), save->skill);
    else
        std::printf("newest: none\n");
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 for a command that failed or threw, 2 for arguments that fit no
// command. The argument count is checked first, so the indexing below stays in range.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const Places places = launcher::app::placesFromEnvironment();
    try {
        if (args.size() == 3 && (args[0] == "install" || args[0] == "uninstall"))
            return installOrUninstall(places, args[0] == "install", args[1], args[2]);
        if (args.size() == 2 && args[0] == "play")
            return play(places, args[1]);
        if (args.size() == 2 && args[0] == "saves")
            return saves(places, args[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_driver: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: engine_driver install|uninstall CD TITLE | play TITLE | saves TITLE\n", stderr);
    return 2;
}
