#include "launcher/core/quake/game_layout.h"

#include "common/cdpath.h"
#include "common/file_status.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/quake/flatpak_view.h"
#include "launcher/core/quake/quake_data.h"

#include <map>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

bool isPakName(const std::string& name) {
    std::string l = common::asciiLowered(name);
    return l.size() > 4 && l.ends_with(".pak");
}

bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

[[noreturn]] void cannotCreate(const fs::path& path, const std::error_code& ec) {
    throw LayoutError("Cannot create folder " + path.string() + " (" + ec.message() + ")");
}

// Another launcher may make the same name in the same moment (two command-line
// installs): a name that leads to a folder by the time it fails is what was wanted.
void requireFolder(const fs::path& path, const std::error_code& ec) {
    std::error_code ignored;
    if (ec && !fs::is_directory(path, ignored))
        cannotCreate(path, ec);
}

// "Grimvale" as a folder and "grimvale" (the name given to -game) beside it; a
// lower-case folder made by hand keeps its files and the other name points to it.
void makeQuakeFolderGame(const fs::path& quakeDir) {
    fs::path game = quakeDir / kOldGameFolder, alias = quakeDir / kGameName;
    std::error_code ec;
    if (!fs::is_directory(game, ec)) {
        if (fs::is_directory(alias, ec))
            fs::create_directory_symlink(kGameName, game, ec);
        else
            fs::create_directory(game, ec);
        requireFolder(game, ec);
    }
    // On a file system that ignores case the alias is the game folder itself.
    if (!fs::exists(fs::symlink_status(alias, ec))) {
        fs::create_directory_symlink(kOldGameFolder, alias, ec);
        requireFolder(alias, ec);
    }
}

// id1 of the launcher's base: one lower-case link per pak file of the real id1. Links
// left from another Quake folder are replaced; nothing but links is ever removed, and a
// link that is already right is left alone, so two launchers preparing at once agree.
void linkPakFiles(const fs::path& realId1, const fs::path& ownId1) {
    std::error_code ec;
    fs::create_directories(ownId1, ec);
    requireFolder(ownId1, ec);
    std::vector<common::FolderEntry> existing, real;
    if (!common::listFolder(realId1, real))
        throw LayoutError("Cannot read folder " + realId1.string());
    fs::path target = fs::absolute(realId1, ec);
    std::map<std::string, fs::path> wanted;
    for (const auto& entry : real)
        if (isPakName(entry.name) && entry.type != common::EntryType::folder)
            wanted[common::asciiLowered(entry.name)] = target / entry.name;
    common::listFolder(ownId1, existing);
    for (const auto& entry : existing) {
        if (entry.type != common::EntryType::symlink)
            continue;
        auto it = wanted.find(entry.name);
        if (it != wanted.end() && fs::read_symlink(ownId1 / entry.name, ec) == it->second)
            wanted.erase(it);
        else
            fs::remove(ownId1 / entry.name, ec);
    }
    for (const auto& [name, pak] : wanted) {
        fs::path link = ownId1 / name;
        fs::create_symlink(pak, link, ec);
        std::error_code readError;
        if (ec && !(ec == std::errc::file_exists && fs::read_symlink(link, readError) == pak))
            throw LayoutError("Cannot link " + link.string() + " (" + ec.message() + ")");
    }
}

bool holdsPlus(const fs::path& folder) {
    return folder.native().find('+') != std::string::npos;
}

fs::path flatpakDataFolder(const Engine& engine, const UserPlaces& places) {
    return places.home / ".var" / "app" / engine.flatpakApp / "data";
}

// Copying the pak files where the sandbox sees them would duplicate up to a gigabyte the
// user did not ask for, and leave it behind when the system's copy changes: the user chooses.
std::string unreadableByFlatpak(const GameLayout& layout, const Engine& engine, const UserPlaces& places) {
    const HiddenFromFlatpak hidden = hiddenFromFlatpak(layout.quakeDir, layout.baseDir, places);
    if (hidden.path.empty())
        return {};
    const fs::path own = flatpakDataFolder(engine, places);
    return engine.name + " cannot read Quake in " + layout.quakeDir.string() + ": Flatpak keeps " +
           hidden.reservedFolder + " from its applications (" + hidden.path.string() +
           "). Install a native engine and choose it with grimvale --engine PATH, or copy the id1 folder "
           "into " +
           own.string() + " and start grimvale with --quake " + own.string();
}

} // namespace

bool namesSuitEngine(const fs::path& quakeDir, const Engine& engine) {
    if (engine.family == EngineFamily::quakeExe || engine.family == EngineFamily::fte)
        return true;
    std::error_code ec;
    if (!fs::is_directory(quakeDir / "id1", ec))
        return false;
    if (engine.family == EngineFamily::darkplaces)
        return true;
    std::vector<common::FolderEntry> entries;
    common::listFolder(quakeDir / "id1", entries);
    for (const auto& entry : entries)
        if (isPakName(entry.name) && entry.name != common::asciiLowered(entry.name))
            return false;
    return true;
}

GameLayout planLayout(const fs::path& quakeFolder, const Engine& engine, const UserPlaces& places) {
    // Folder texts of the locator end in "/": the engine is given the folder's plain name.
    const fs::path quakeDir = quakeFolder.has_filename() ? quakeFolder : quakeFolder.parent_path();
    GameLayout layout;
    layout.quakeDir = quakeDir;
    layout.baseDir = quakeDir;
    layout.gameDir = quakeDir / kOldGameFolder;
    if (engine.family == EngineFamily::quakeExe)
        return layout;
    // The engines take every '+' of their arguments for the start of a console command
    // ("-basedir /q/a+quit" quits): such a folder is reached through the base's links.
    bool suits = namesSuitEngine(quakeDir, engine) && !holdsPlus(quakeDir);
    if (engine.isFlatpak()) {
        fs::path own = flatpakDataFolder(engine, places);
        if (suits && samePlace(quakeDir, own))
            return layout;
    } else {
        bool writable = !isProtectedFolder(quakeDir, places) && common::canWrite(quakeDir);
        if (suits && writable)
            return layout;
        if (suits && !engine.userFolder.empty()) {
            layout.place = GameLayout::Place::userFolder;
            layout.gameDir = engine.userFolder / kGameName;
            return layout;
        }
    }
    layout.place = GameLayout::Place::ownBase;
    layout.baseDir = places.ownBase();
    layout.gameDir = layout.baseDir / kGameName;
    if (holdsPlus(layout.baseDir))
        layout.startRefusal = "Quake cannot be started from " + layout.baseDir.string() +
                              ": the engine would take the '+' in it for a console command";
    else if (engine.isFlatpak())
        layout.startRefusal = unreadableByFlatpak(layout, engine, places);
    return layout;
}

std::vector<fs::path> possibleGameFolders(const fs::path& quakeDir, const UserPlaces& places) {
    std::vector<fs::path> folders{quakeDir / kOldGameFolder};
    if (!places.home.empty())
        for (const char* user : {".quakespasm", ".ironwail", ".darkplaces"})
            folders.push_back(places.home / user / kGameName);
    if (!places.dataHome.empty())
        folders.push_back(places.ownBase() / kGameName);
    return folders;
}

void prepareLayout(const GameLayout& layout) {
    std::error_code ec;
    switch (layout.place) {
    case GameLayout::Place::quakeFolder:
        makeQuakeFolderGame(layout.quakeDir);
        return;
    case GameLayout::Place::ownBase:
        linkPakFiles(common::findEntryNoCase(layout.quakeDir, "id1"), layout.baseDir / "id1");
        [[fallthrough]];
    case GameLayout::Place::userFolder:
        fs::create_directories(layout.gameDir, ec);
        requireFolder(layout.gameDir, ec);
        return;
    }
}

} // namespace launcher::core::quake
