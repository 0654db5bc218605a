#include "launcher/core/install/installer.h"

#include "common/file_removal.h"
#include "common/file_status.h"
#include "launcher/core/install/level_copy.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/install/map_name.h"
#include "launcher/core/install/medium_path.h"
#include "launcher/core/music/music_install.h"
#include "launcher/core/quake/game_layout.h"
#include "launcher/core/quake/quake_data.h"
#include "launcher/core/quake/quake_setup.h"
#include "launcher/core/settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <set>

namespace fs = std::filesystem;

namespace launcher::core::install {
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
        setup.currentQuakeDir = quake::searchForQuake(setup.currentQuakeDir, setup.search, setup.ui);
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
    return setup.search.places.value_or(UserPlaces{});
}

quake::GameLayout gameLayout(const InstallSetup& setup, const std::string& quakeDir) {
    UserPlaces places = searchPlaces(setup);
    std::optional<quake::QuakeSetup> chosen =
        quake::resolveQuakeSetup(quakeDir, setup.search.settingsFile, places);
    return chosen ? chosen->layout : quake::planLayout(quakeDir, quake::Engine{}, places);
}

void prepareGameFolder(const quake::GameLayout& layout) {
    try {
        quake::prepareLayout(layout);
    } catch (const quake::LayoutError& e) {
        throw InstallError(e.what());
    }
}

void requireLevelTitle(const std::string& title) {
    if (!isLevelTitle(title))
        throw InstallError("A level cannot be titled " + title +
                           ": the settings store keeps the launcher's own settings under that name");
}

struct Removal {
    std::vector<std::string> unremoved; // each with why it stays
    bool stopped = false;
};

// Deletes the level's recorded files and the empty folders its installs made that lie in
// the game folder and that no other level records, then its section. What stays (outside
// the game folder, not deletable, or not reached when the player stopped a `stoppable`
// removal) stays recorded beside the map name.
Removal removeRecorded(InstallSetup& setup, settings::SettingsStore& store, const std::string& title,
                       bool stoppable) {
    Feedback& ui = setup.ui;
    ProgressStepper stepper(ui);
    // The game folder is where the engine of the day read it: in the Quake folder, an
    // engine's user folder or the launcher's base.
    std::vector<fs::path> games;
    for (const fs::path& folder : quake::possibleGameFolders(setup.currentQuakeDir, searchPlaces(setup))) {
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
    const std::string outsideWhy =
        "outside the game folder" + (games.empty() ? std::string() : " " + games.front().string());
    // What could not be removed stays recorded, so that a later uninstall (with the right
    // Quake folder, or once the folder may be written) still finds it.
    std::vector<std::string> keptFiles, keptFolders;
    Removal removal;
    std::vector<std::string>& unremoved = removal.unremoved;
    const std::vector<std::string> files = recordRun(store, title, kFileRecord);
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (stoppable && ui.stopRequested()) {
            keptFiles.insert(keptFiles.end(), file, files.end());
            removal.stopped = true;
            break;
        }
        if (std::optional<fs::path> inside = inGame(*file); !inside) {
            keptFiles.push_back(*file);
            unremoved.push_back(*file + " (" + outsideWhy + ")");
        } else if (othersFiles.count(*inside) == 0) {
            const int error = common::removeFile(*inside).error.value();
            if (error != 0 && error != ENOENT) { // a file already gone changes nothing
                keptFiles.push_back(*file);
                unremoved.push_back(*file + " (" + std::strerror(error) + ")");
            }
        }
        stepper.step();
    }
    // The folders this level's copy made, deepest first. rmdir takes only an empty folder:
    // one that still holds anything (a user's file, another level's) stays, and so does
    // a link. A level recorded by an older launcher names no folder and removes none.
    // A stopped removal keeps every folder: files not reached may still be in them.
    std::vector<std::pair<fs::path, std::string>> folders;
    for (const std::string& folder : recordRun(store, title, kFolderRecord)) {
        if (removal.stopped) {
            keptFolders.push_back(folder);
        } else if (std::optional<fs::path> inside = inGame(folder); !inside) {
            keptFolders.push_back(folder);
            unremoved.push_back(folder + " (" + outsideWhy + ")");
        } else if (!othersFolders.count(*inside)) {
            folders.emplace_back(*inside, folder);
        }
    }
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return a.first.native().size() > b.first.native().size(); });
    std::vector<std::string> standing; // folders that hold something still
    for (const auto& [folder, record] : folders)
        if (const int error = common::removeEmptyFolder(folder).error.value(); error != 0 && error != ENOENT)
            standing.push_back(record);
    if (unremoved.empty() && !removal.stopped) {
        store.deleteSection(title);
    } else {
        // Only what stays is kept, numbered again from 1; the level stays installed, so
        // that the uninstall can be asked for again.
        const std::string map = store.readString(title, "LevelFileName");
        store.deleteSection(title);
        if (!map.empty())
            store.writeString(title, "LevelFileName", map);
        keptFolders.insert(keptFolders.end(), standing.rbegin(), standing.rend());
        for (size_t i = 0; i < keptFiles.size(); ++i)
            store.writeString(title, std::string(kFileRecord) + std::to_string(i + 1), keptFiles[i]);
        for (size_t i = 0; i < keptFolders.size(); ++i)
            store.writeString(title, std::string(kFolderRecord) + std::to_string(i + 1), keptFolders[i]);
    }
    return removal;
}

} // namespace

std::optional<uint64_t> freeBytes(const std::string& folder) {
    return common::freeBytes(folder);
}

void makeGameFolder(const std::string& quakeDir) {
    fs::path folder =
        fs::path(quakeDir).has_filename() ? fs::path(quakeDir) : fs::path(quakeDir).parent_path();
    try {
        quake::prepareLayout(
            {quake::GameLayout::Place::quakeFolder, folder, folder, folder / quake::kOldGameFolder});
    } catch (const quake::LayoutError& e) {
        throw InstallError(e.what());
    }
}

bool install(InstallSetup& setup, const std::string& title) {
    catalogue::Catalogue& catalogue = setup.catalogue;
    Feedback& ui = setup.ui;
    if (!catalogue.loaded())
        return false;
    requireLevelTitle(title);
    ui.playCue("guncock.wav");
    std::string quake = quakeFolder(setup);
    if (quake.empty())
        return false;
    if (quake::inspectQuakeFolder(quake).edition == quake::QuakeEdition::shareware) {
        ui.setStatus(quake::kSharewareNotice);
        ui.repaint();
        return false;
    }
    // What the medium names is checked before anything is made or copied.
    const catalogue::LevelRow row = catalogue.level(title);
    const std::string directory = row.directory();
    const std::string levelName = row.levelName();
    const quake::GameLayout layout = gameLayout(setup, quake);
    const std::string destinationBase = layout.gameDir.string() + "/";
    LevelCopy copy(setup.search.settingsFile, title, ui);
    if (!directory.empty()) {
        requirePlainMapName(levelName, title);
        requireStaysBelow(directory); // not only below the levels folder: no absolute path either
        const common::medium::Medium& medium = *catalogue.medium(); // loaded, so there is one
        const std::string source = resolveOnMedium(catalogue.catalogueName() + "\\" + directory, medium);
        copy.plan(medium, source, destinationBase + "maps");
        if (std::optional<fs::path> root = medium.localPath(""))
            if (std::vector<std::string> leaving = copy.linksLeaving(*root); !leaving.empty())
                throw MediumPathError("Files of " + title +
                                      " are links that lead off the CD: " + nameSome(leaving));
    }
    // A store another launcher keeps refuses the install before anything is made, not after.
    settings::SettingsStore::open(setup.search.settingsFile).release();
    ui.playCue("dsight.wav");
    ui.setStatus("Installing level");
    ui.setProgress(0);
    prepareGameFolder(layout);

    ui.setStatus("Installing " + title);
    ui.setProgress((ui.progress() + 10) % 100);
    catalogue.showLevel(title, setup.view);
    ui.repaint();

    // The row's DirSize is only a claim: the files are what will be copied.
    const int64_t needed = std::max<int64_t>(wholeNumber(row.dirSize()),
                                             int64_t(std::min<uint64_t>(copy.plannedBytes(), INT64_MAX)));
    std::optional<uint64_t> free = setup.freeSpace(destinationBase); // where the files go
    if (!free || needed >= int64_t(std::min<uint64_t>(*free, INT64_MAX))) {
        ui.setStatus("Insufficient disk space");
        ui.repaint();
        ui.setProgress(0);
        return false;
    }
    music::MusicOutcome music;
    if (!directory.empty()) {
        copy.copyPlanned();
        if (!copy.stopped() && copy.failures().empty() && setup.medium) // the CD's music comes with a level
            music = music::installMusic(*setup.medium, layout.gameDir, setup.search.settingsFile, ui);
        if (copy.stopped() || music.stopped) {
            settings::SettingsStore store = settings::SettingsStore::open(setup.search.settingsFile);
            const Removal removal = removeRecorded(setup, store, title, false);
            ui.setStatus(kStoppedStatus);
            ui.setProgress(0);
            store.release();
            if (!removal.unremoved.empty())
                throw InstallError("Some files of " + title +
                                   " could not be removed and stay recorded: " + nameSome(removal.unremoved));
            return false;
        }
        if (!copy.failures().empty()) {
            ui.setStatus("");
            ui.setProgress(0);
            throw IncompleteCopyError(describe(title, copy.failures()));
        }
        settings::SettingsStore store = settings::SettingsStore::open(setup.search.settingsFile);
        store.writeString(title, "LevelFileName", levelName);
        store.release();
    }
    ui.setStatus(music.failure);
    ui.setProgress(0);
    return true;
}

bool uninstall(InstallSetup& setup, const std::string& title) {
    Feedback& ui = setup.ui;
    requireLevelTitle(title);
    if (quakeFolder(setup).empty())
        return false;
    settings::SettingsStore store = settings::SettingsStore::open(setup.search.settingsFile);
    ui.playCue("dsight.wav");
    ui.setProgress(0);
    ui.setStatus("Uninstalling " + title);
    ui.setProgress((ui.progress() + 10) % 100);
    setup.catalogue.showLevel(title, setup.view);
    ui.repaint();
    Removal removal = removeRecorded(setup, store, title, true);
    if (!removal.stopped) // the CD's music goes with the last level
        for (std::string& kept : music::removeMusicAfterLastLevel(
                 store, quake::possibleGameFolders(setup.currentQuakeDir, searchPlaces(setup))))
            removal.unremoved.push_back(std::move(kept));
    ui.setStatus(removal.stopped ? kStoppedStatus : "");
    ui.setProgress(0);
    store.release();
    if (!removal.unremoved.empty())
        throw InstallError("Some files of " + title +
                           " could not be removed and stay recorded: " + nameSome(removal.unremoved));
    return !removal.stopped;
}

} // namespace launcher::core::install
