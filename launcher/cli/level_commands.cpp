/*
 * Runs the list, install, uninstall and play commands without a window. Each wraps its work in
 * exitStatusOf(), which makes a thrown error a line on `err` and a failed status, and begins with
 * load(), which reads the catalogue and sorts its titles into a HeadlessView. Typed names go
 * through resolveTitles() before Quake is looked for. Results go to `out`; errors share `err` with
 * the progress line, which therefore has to be cleared before an error is printed.
 */
#include "launcher/cli/level_commands.h"

#include "launcher/cli/terminal.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/catalogue/title_match.h"
#include "launcher/core/install/installer.h"
#include "launcher/core/music/music_install.h"
#include "launcher/core/quake/engine_watch.h"
#include "launcher/core/quake/level_choices.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/settings/settings.h"

#include <exception>
#include <stdexcept>

namespace launcher::cli {

using namespace launcher::core;

namespace {

// The catalogue's lists without a screen: the titles on each side, nothing shown.
class HeadlessView : public catalogue::NullCatalogueView {
  public:
    // Filled in catalogue order, without the sorting a screen's list does. selectFirst() stays the
    // inherited one that returns nothing, so loading never goes on to show a level, and an
    // unreadable author or description text cannot fail a command.
    std::vector<std::string> available, installed;
    void clearList(catalogue::ListSide side) override {
        (side == catalogue::ListSide::Available ? available : installed).clear();
    }
    void addToList(catalogue::ListSide side, const std::string& title) override {
        (side == catalogue::ListSide::Available ? available : installed).push_back(title);
    }
};

// A command's own copy of the catalogue and its lists, built by load() and dropped when the
// command ends.
struct LoadedCatalogue {
    catalogue::Catalogue catalogue;
    HeadlessView view;
    std::vector<std::string> titles; // in catalogue order
};

// Throws what the catalogue throws; a CD without levels.csv is a failure.
void load(LoadedCatalogue& loaded, const LevelCommandSetup& setup) {
    // The medium must be set, since the next line dereferences it.
    loaded.catalogue = catalogue::Catalogue(setup.medium);
    loaded.catalogue.setCdDir(catalogue::cdFolderText(*setup.medium));
    loaded.catalogue.loadLevels("levels", setup.places.settingsFile, loaded.view);
    // loadLevels() returns quietly when the file is missing, so loaded() is what tells that case
    // apart.
    if (!loaded.catalogue.loaded())
        throw std::runtime_error("no level catalogue (levels.csv) in " + setup.medium->origin().string());
    // Titles are copied out once, because matchTitle() compares a typed name with the whole list.
    for (const catalogue::LevelRow& level : loaded.catalogue.levels())
        loaded.titles.push_back(level.title());
}

quake::QuakeSearch quakeSearch(const LevelCommandSetup& setup) {
    return quake::QuakeSearch{setup.places.settingsFile, setup.places.quakeRoots, "", setup.places.user};
}

// The Quake folder: the one given (id1 with pak0.pak, or quake.exe beside id1), else the
// locator's search, as the screens search.
std::string findQuake(LevelCommandSetup& setup, Feedback& ui) {
    std::string found = quake::findQuakeFolder(setup.quakeDir, {}, quakeSearch(setup), ui);
    // Thrown, not returned, so that callers can rely on a folder and exitStatusOf() does the
    // reporting.
    if (found.empty())
        throw std::runtime_error("Quake not found; give its folder with --quake DIR");
    return found;
}

// The titles the user named, each matched; unknown ones are reported, with near ones.
bool resolveTitles(const LoadedCatalogue& loaded, const std::vector<std::string>& typed,
                   std::vector<std::string>& titles, std::ostream& err) {
    // The loop goes on after an unknown name, so one run reports all of them. `titles` then holds
    // just the matched ones, and callers give up on false.
    bool allKnown = true;
    for (const std::string& name : typed) {
        catalogue::TitleMatch match = catalogue::matchTitle(loaded.titles, name);
        if (match.title) {
            titles.push_back(*match.title);
            continue;
        }
        allKnown = false;
        err << "grimvale: no level titled '" << name << "'";
        if (!match.near.empty()) {
            err << "; did you mean";
            // The first near title gets a space before it and later ones a comma: two of them read
            // "; did you mean 'A', 'B'?".
            for (size_t i = 0; i < match.near.size(); ++i)
                err << (i ? ", '" : " '") << titleForTerminal(match.near[i]) << "'";
            err << "?";
        }
        err << "\n";
    }
    return allKnown;
}

// What `work` returns; an error is told on stderr and fails the command.
template <typename Work> int exitStatusOf(LevelCommandSetup& setup, Work work) {
    try {
        return work();
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the locals of `work`, a TerminalFeedback among them, so
        // the progress line is cleared before this text is written.
        setup.err << "grimvale: " << titleForTerminal(e.what()) << "\n";
        return kCommandFailed;
    }
}

// Installs or uninstalls each title in turn, through the installer the screens use.
int changeLevels(LevelCommandSetup& setup, const std::vector<std::string>& typed, bool all, bool installing) {
    return exitStatusOf(setup, [&] {
        LoadedCatalogue loaded;
        load(loaded, setup);
        std::vector<std::string> titles;
        // With `all` the typed names are ignored. The list is copied because the installer is
        // handed the same view and may refill it while the loop below runs.
        if (all)
            titles = installing ? loaded.view.available : loaded.view.installed;
        else if (!resolveTitles(loaded, typed, titles, setup.err))
            return kCommandFailed;
        // Created after the titles are resolved, so the messages about unknown names cannot land
        // on a progress line.
        TerminalFeedback ui(setup.err, setup.progressOnTerminal);
        std::string quakeDir = findQuake(setup, ui);
        install::InstallSetup install{loaded.catalogue, loaded.view, ui, quakeDir, quakeSearch(setup)};
        install.medium = setup.medium.get();
        // One failure sticks, but does not stop the loop: if the second of three titles fails, the
        // first and third are still handled and the command returns kCommandFailed.
        int status = kCommandDone;
        for (const std::string& title : titles) {
            try {
                // A false result leaves its reason in the status text, while other errors arrive
                // as exceptions caught below. Both paths move on to the next title.
                if (installing && !core::install::install(install, title)) {
                    // Erases the progress line but keeps the status text, which the message below
                    // still needs.
                    ui.finish();
                    setup.err << "grimvale: " << titleForTerminal(title) << " not installed: "
                              << (ui.status().empty() ? "failed" : titleForTerminal(ui.status())) << "\n";
                    status = kCommandFailed;
                    continue;
                }
                // uninstall() gives no result that is looked at here; a failure shows itself by
                // throwing.
                if (!installing)
                    core::install::uninstall(install, title);
                ui.finish();
                if (installing && !ui.status().empty()) // installed, but not all of the music
                    setup.err << "grimvale: " << titleForTerminal(ui.status()) << "\n";
                // Written for successes alone, so `out` lists exactly the titles that were
                // changed.
                setup.out << (installing ? "installed\t" : "uninstalled\t") << titleForTerminal(title)
                          << "\n";
            } catch (const std::exception& e) {
                ui.finish();
                setup.err << "grimvale: " << titleForTerminal(e.what()) << "\n";
                status = kCommandFailed;
            }
        }
        return status;
    });
}

} // namespace

int listLevels(LevelCommandSetup& setup) {
    return exitStatusOf(setup, [&] {
        LoadedCatalogue loaded;
        load(loaded, setup);
        // Read once, so all lines describe the same state of the settings.
        const settings::SettingsStore store = settings::SettingsStore::read(setup.places.settingsFile);
        for (const catalogue::LevelRow& level : loaded.catalogue.levels()) {
            const std::string title = level.title();
            // The title is the section name, and a recorded map name is what marks a level as
            // installed, the same test the catalogue uses for its lists.
            const std::string recorded = store.readString(title, "LevelFileName");
            // An installed level shows the map name recorded for it, an available one the name
            // from the catalogue row.
            setup.out << titleForTerminal(title) << "\t" << (recorded.empty() ? "available" : "installed")
                      << "\t" << titleForTerminal(recorded.empty() ? level.levelName() : recorded);
            if (!recorded.empty()) {
                const quake::LevelChoices choices = quake::readLevelChoices(store, title);
                // Normal skill and an unset engine are left out, so the fields after the third
                // vary: a level with just an engine has "Engine=" in fourth place. Tell them apart
                // by key, not by position.
                if (choices.skill != quake::Skill::normal)
                    setup.out << "\tSkill=" << quake::skillName(choices.skill);
                if (!choices.engine.empty())
                    setup.out << "\tEngine=" << titleForTerminal(choices.engine);
            }
            setup.out << "\n";
        }
        if (setup.medium)
            if (std::optional<std::string> music = music::musicSummary(*setup.medium, store))
                setup.out << *music << "\n";
        return kCommandDone;
    });
}

int installLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all) {
    return changeLevels(setup, titles, all, true);
}

int uninstallLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all) {
    return changeLevels(setup, titles, all, false);
}

int playLevel(LevelCommandSetup& setup, const std::string& typed, const quake::StartChoices& choices) {
    return exitStatusOf(setup, [&] {
        LoadedCatalogue loaded;
        load(loaded, setup);
        std::vector<std::string> titles;
        // One name went in, so success means exactly one title came out and titles.front() is
        // valid from here on.
        if (!resolveTitles(loaded, {typed}, titles, setup.err))
            return kCommandFailed;
        // Checked before Quake is searched for, so a level that is not installed gets its own
        // message whether or not Quake is found.
        const std::string map = settings::SettingsStore::read(setup.places.settingsFile)
                                    .readString(titles.front(), "LevelFileName");
        if (map.empty()) {
            setup.err << "grimvale: " << titleForTerminal(titles.front())
                      << " is not installed (grimvale --install TITLE)\n";
            return kCommandFailed;
        }
        TerminalFeedback ui(setup.err, setup.progressOnTerminal);
        std::string currentQuakeDir;
        // The engine chosen for this Quake (--engine, else one found) and where it reads
        // the game folder, as the run screen starts it.
        quake::LevelStart start{quakeSearch(setup), currentQuakeDir, setup.quakeDir, titles.front(), {},
                                setup.start};
        quake::LevelStartResult result = quake::startLevel(start, ui, choices);
        // Clears the progress line ahead of the switch, as its failing branches write to `err`.
        ui.finish();
        switch (result.outcome) {
        case quake::LevelStartOutcome::noQuake:
            // Takes the exception path, where exitStatusOf() adds the "grimvale: " prefix that the
            // other branches write themselves.
            throw std::runtime_error("Quake not found; give its folder with --quake DIR");
        case quake::LevelStartOutcome::noEngine:
        case quake::LevelStartOutcome::shareware:
            // engineStatus() words the reason for both outcomes; the hint about installing or
            // naming an engine is added when the result carries no setup.
            setup.err << "grimvale: cannot start Quake in " << result.quakeDir << ": "
                      << quake::engineStatus(result.setup)
                      << (result.setup ? "" : " (install one, or name it with --engine PATH)") << "\n";
            return kCommandFailed;
        case quake::LevelStartOutcome::noSave: {
            setup.err << "grimvale: no saved game of " << titleForTerminal(titles.front()) << " in";
            // Folders follow on the same line, each after a space: "in /a /b (start it without
            // --continue)". This outcome needs result.setup to be filled, as it is dereferenced
            // without a check.
            for (const auto& folder :
                 quake::saveFolders(result.setup->engine, result.setup->layout, setup.places.user))
                setup.err << " " << folder.string();
            setup.err << " (start it without --continue)\n";
            return kCommandFailed;
        }
        case quake::LevelStartOutcome::notStarted:
            setup.err << "grimvale: cannot start " << result.request.program.string() << ": "
                      << result.started.error << "\n";
            return kCommandFailed;
        case quake::LevelStartOutcome::started:
            break;
        }
        // Blocks until the watch has its verdict. The program is moved into the watch, so
        // result.started.program must not be used afterwards.
        const quake::EngineVerdict verdict = quake::EngineWatch(std::move(result.started.program)).wait();
        if (verdict.failed) {
            setup.err << "grimvale: " << result.setup->engine.name << " ended at once: " << verdict.errorLine
                      << "\n";
            return kCommandFailed;
        }
        return kCommandDone;
    });
}

} // namespace launcher::cli
