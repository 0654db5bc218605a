#include "launcher/core/installer.h"

#include "common/cdpath.h"
#include "launcher/core/game_layout.h"
#include "launcher/core/level_copy.h"
#include "launcher/core/level_records.h"
#include "launcher/core/quake_data.h"
#include "launcher/core/quake_setup.h"
#include "launcher/core/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace launcher::core {
namespace {

constexpr size_t kFailuresNamed = 10;

int64_t wholeNumber(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw InstallError("'" + text + "' is not a valid integer value");
    return value;
}

// The Quake folder of this run, searched for once when none is remembered yet.
std::string quakeFolder(InstallSetup& setup) {
    if (setup.currentQuakeDir.empty())
        setup.currentQuakeDir = searchForQuake(setup.currentQuakeDir, setup.search, setup.ui);
    return setup.currentQuakeDir;
}

std::string nameSome(const std::vector<std::string>& paths) {
    std::string text;
    for (size_t i = 0; i < paths.size() && i < kFailuresNamed; ++i)
        text += (i ? "; " : "") + paths[i];
    if (paths.size() > kFailuresNamed)
        text += "; and " + std::to_string(paths.size() - kFailuresNamed) + " more";
    return text;
}

std::string describe(const std::string& title, const std::vector<CopyFailure>& failures) {
    std::vector<std::string> named;
    for (const auto& failure : failures)
        named.push_back(failure.path + " (" + failure.reason + ")");
    return "Some files of " + title + " could not be copied: " + nameSome(named);
}

// Where a recorded entry really lies when that is strictly inside `gameFolder` (a canonical
// path), else nothing. The record's folders are resolved through every link, so neither ".."
// nor a linked folder leads out; the entry itself is not followed, since only it goes.
std::optional<fs::path> insideGameFolder(const std::string& record, const fs::path& gameFolder) {
    std::optional<fs::path> location = recordedLocation(record);
    if (!location)
        return std::nullopt;
    fs::path folder = location->parent_path();
    auto [inGame, inFolder] =
        std::mismatch(gameFolder.begin(), gameFolder.end(), folder.begin(), folder.end());
    if (inGame != gameFolder.end())
        return std::nullopt;
    return location;
}

// Where the chosen engine reads the game folder, made ready for the copy. Without an
// engine the Quake folder is taken as a quakespasm-like engine would need it.
UserPlaces searchPlaces(const InstallSetup& setup) {
    return setup.search.places.value_or(UserPlaces::fromEnvironment());
}

GameLayout gameLayout(const InstallSetup& setup, const std::string& quakeDir) {
    UserPlaces places = searchPlaces(setup);
    std::optional<QuakeSetup> chosen = resolveQuakeSetup(quakeDir, setup.search.settingsFile, places);
    GameLayout layout = chosen ? chosen->layout : planLayout(quakeDir, Engine{}, places);
    try {
        prepareLayout(layout);
    } catch (const LayoutError& e) {
        throw InstallError(e.what());
    }
    return layout;
}

} // namespace

std::optional<uint64_t> freeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0)
        return std::nullopt;
    return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
}

void makeGameFolder(const std::string& quakeDir) {
    fs::path folder =
        fs::path(quakeDir).has_filename() ? fs::path(quakeDir) : fs::path(quakeDir).parent_path();
    try {
        prepareLayout({GameLayout::Place::quakeFolder, folder, folder, folder / kOldGameFolder});
    } catch (const LayoutError& e) {
        throw InstallError(e.what());
    }
}

bool install(InstallSetup& setup, const std::string& title) {
    Catalogue& catalogue = setup.catalogue;
    Feedback& ui = setup.ui;
    if (!catalogue.loaded())
        return false;
    ui.playCue("guncock.wav");
    std::string quake = quakeFolder(setup);
    if (quake.empty())
        return false;
    if (inspectQuakeFolder(quake).edition == QuakeEdition::shareware) {
        ui.setStatus(kSharewareNotice);
        ui.repaint();
        return false;
    }
    ui.playCue("dsight.wav");
    ui.setStatus("Installing level");
    ui.setProgress(0);
    GameLayout layout = gameLayout(setup, quake);
    std::string destinationBase = layout.gameDir.string() + "/";

    ui.setStatus("Installing " + title);
    ui.setProgress((ui.progress() + 10) % 100);
    catalogue.showLevel(title, setup.view);
    ui.repaint();

    CsvTable& row = catalogue.table();
    int64_t needed = wholeNumber(row.fieldByName("DirSize"));
    std::optional<uint64_t> free = setup.freeSpace(destinationBase); // where the files go
    if (!free || needed >= int64_t(std::min<uint64_t>(*free, INT64_MAX))) {
        ui.setStatus("Insufficient disk space");
        ui.repaint();
        ui.setProgress(0);
        return false;
    }
    std::string directory = row.fieldByName("Directory");
    if (!directory.empty()) {
        std::string levelName = row.fieldByName("LevelName");
        fs::path source =
            common::resolveCdPath(catalogue.catalogueName() + "\\" + directory, catalogue.cdRoot());
        LevelCopy copy(setup.search.settingsFile, title, ui);
        copy.installFiles(source.string(), destinationBase + "maps");
        if (!copy.failures().empty()) {
            ui.setStatus("");
            ui.setProgress(0);
            throw IncompleteCopyError(describe(title, copy.failures()));
        }
        SettingsStore store = SettingsStore::open(setup.search.settingsFile);
        store.writeString(title, "LevelFileName", levelName);
        store.release();
    }
    ui.setStatus("");
    ui.setProgress(0);
    return true;
}

void uninstall(InstallSetup& setup, const std::string& title) {
    Feedback& ui = setup.ui;
    if (quakeFolder(setup).empty())
        return;
    SettingsStore store = SettingsStore::open(setup.search.settingsFile);
    ui.playCue("dsight.wav");
    ui.setProgress(0);
    ui.setStatus("Uninstalling " + title);
    ui.setProgress((ui.progress() + 10) % 100);
    setup.catalogue.showLevel(title, setup.view);
    ui.repaint();
    ProgressStepper stepper(ui);
    // The game folder is where the engine of the day read it: in the Quake folder, an
    // engine's user folder or the launcher's base.
    std::vector<fs::path> games;
    for (const fs::path& folder : possibleGameFolders(setup.currentQuakeDir, searchPlaces(setup))) {
        std::error_code ec;
        fs::path game = fs::weakly_canonical(folder, ec);
        if (!ec && !game.empty())
            games.push_back(game);
    }
    // A name that another installed level also copied (a readme, a shared texture) stays
    // for it: the entry goes with the last level that records it.
    const std::set<fs::path> othersFiles = recordedLocations(store, kFileRecord, title);
    const std::set<fs::path> othersFolders = recordedLocations(store, kFolderRecord, title);
    // A damaged or edited store may name any entry: only the game folder's are removed.
    auto inGame = [&](const std::string& record) {
        std::optional<fs::path> inside;
        for (size_t i = 0; i < games.size() && !inside; ++i)
            inside = insideGameFolder(record, games[i]);
        return inside;
    };
    std::vector<std::string> outside;
    for (const std::string& file : recordRun(store, title, kFileRecord)) {
        if (std::optional<fs::path> inside = inGame(file); !inside)
            outside.push_back(file);
        else if (!othersFiles.count(*inside))
            ::unlink(inside->c_str()); // a file already gone changes nothing
        stepper.step();
    }
    // The folders this level's copy made, deepest first. rmdir takes only an empty folder:
    // one that still holds anything (a user's file, another level's) stays, and so does
    // a link. A level recorded by an older launcher names no folder and removes none.
    std::vector<fs::path> folders;
    for (const std::string& folder : recordRun(store, title, kFolderRecord)) {
        if (std::optional<fs::path> inside = inGame(folder); !inside)
            outside.push_back(folder);
        else if (!othersFolders.count(*inside))
            folders.push_back(*inside);
    }
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    for (const fs::path& folder : folders)
        ::rmdir(folder.c_str());
    store.deleteSection(title);
    ui.setStatus("");
    ui.setProgress(0);
    store.release();
    if (!outside.empty())
        throw InstallError("Files recorded for " + title + " lie outside the game folder " +
                           (games.empty() ? std::string() : games.front().string()) +
                           " and were left alone: " + nameSome(outside));
}

} // namespace launcher::core
