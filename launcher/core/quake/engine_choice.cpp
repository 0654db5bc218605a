/*
 * Finds the Quake engines on the machine and describes each as an Engine: its program, family,
 * folders and display name. A choice is a path, a bare program name or "flatpak:" with an
 * application id, and engineFromChoice resolves all three. findEngines puts the user's choice
 * first, then searches the game folder, the program folders and the Flatpak folders, dropping
 * repeats through sameEngine. chooseEngine takes the front of that list, so the order of the
 * search is the order of preference.
 */
#include "launcher/core/quake/engine_choice.h"

#include "common/cdpath.h"
#include "common/file_status.h"
#include "common/files.h"
#include "common/process.h"
#include "common/program_path.h"
#include "common/text.h"
#include "launcher/core/quake/package_version.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

constexpr std::string_view kFlatpakPrefix = "flatpak:";

// `name` in the folders of places.path, then in /usr/games (rarely on a user's PATH). An
// engine is never taken from the current folder.
fs::path findProgram(const std::string& name, const UserPlaces& places) {
    if (fs::path found = common::findProgramOnPath(name, places.path); !found.empty())
        return found;
    fs::path games = places.system("/usr/games") / name;
    return common::isProgram(games) ? games : fs::path();
}

// The engine a program or application name speaks of, by the names engines go by.
Engine engineNamed(const std::string& name, const UserPlaces& places) {
    // Lowered once, so that "vkQuake" and an application id containing it match the same word. The
    // first word found wins, while quake.exe must be the whole name.
    std::string key = common::asciiLowered(name);
    Engine engine;
    auto in = [&](const char* word) { return key.find(word) != std::string::npos; };
    if (in("ironwail")) {
        engine.name = "ironwail";
        engine.userFolder = places.home / ".ironwail";
        engine.needsGameFolder = true;
    } else if (in("vkquake")) {
        engine.name = "vkQuake";
    } else if (in("quakespasm")) {
        engine.name = "quakespasm";
    } else if (in("fte")) {
        engine.name = "fteqw";
        engine.family = EngineFamily::fte;
    } else if (in("darkplaces")) {
        engine.name = "darkplaces";
        engine.family = EngineFamily::darkplaces;
        engine.userFolder = places.home / ".darkplaces";
    } else if (key == "quake.exe") {
        engine.name = "quake.exe";
        engine.family = EngineFamily::quakeExe;
    } else {
        engine.name = name;
    }
    // With no home the paths above would be relative, such as ".ironwail", and point into the
    // current folder.
    if (places.home.empty())
        engine.userFolder.clear();
    return engine;
}

Engine nativeEngine(const fs::path& program, const UserPlaces& places) {
    Engine engine = engineNamed(program.filename().string(), places);
    engine.program = program;
    // Both the name and the file itself must say so; a quake.exe that is no Windows program is
    // treated as a native one.
    engine.windows = engine.family == EngineFamily::quakeExe && common::isWindowsProgram(program);
    if (engine.windows)
        engine.name = "quake.exe (wine)";
    // Debian's quakespasm also reads game folders from ~/.quakespasm; a build of one's own
    // reads them only beside id1.
    std::error_code ec;
    // Links are resolved first, so a link elsewhere that leads into /usr/games still counts as the
    // distribution's engine. If the path cannot be resolved, it does not count.
    fs::path real = fs::canonical(program, ec);
    const bool systemGame =
        !ec && real.parent_path() == fs::weakly_canonical(places.system("/usr/games"), ec);
    // Compares the bare name, so it must come before the version is appended below.
    if (engine.name == "quakespasm" && !places.home.empty() && systemGame)
        engine.userFolder = places.home / ".quakespasm";
    // A distribution's engine says its version through the package database, without being started.
    if (systemGame)
        if (auto version =
                installedPackageVersion(places.system("/var/lib/dpkg/status"), real.filename().string()))
            engine.name += " " + *version;
    return engine;
}

fs::path flatpakProgram(const UserPlaces& places) {
    fs::path program = findProgram("flatpak", places);
    // Covers a PATH that lacks /usr/bin.
    if (program.empty() && common::isProgram(places.system("/usr/bin/flatpak")))
        program = places.system("/usr/bin/flatpak");
    return program;
}

std::optional<Engine> flatpakEngine(const std::string& app, const UserPlaces& places) {
    fs::path flatpak = flatpakProgram(places);
    if (flatpak.empty())
        return std::nullopt;
    Engine engine = engineNamed(app, places);
    // The words appended here and the cleared folder override what engineNamed set from the id;
    // family and needsGameFolder stay as it found them.
    engine.name += " (Flatpak)";
    // The program is flatpak itself, the same for every such engine; only flatpakApp tells them
    // apart.
    engine.program = flatpak;
    engine.flatpakApp = app;
    engine.userFolder.clear(); // it sees only its own data folder and what it is granted
    return engine;
}

// The installed Flatpak applications, the user's first, then the system's.
std::vector<std::string> flatpakApps(const UserPlaces& places) {
    std::vector<std::string> apps;
    // An application installed in both places is listed twice here; findEngines drops the second.
    for (const fs::path& folder :
         {places.dataHome / "flatpak" / "app", places.system("/var/lib/flatpak/app")}) {
        std::vector<common::FolderEntry> entries;
        if (!folder.empty() && common::listFolder(folder, entries))
            for (const auto& entry : entries)
                if (entry.type == common::EntryType::folder)
                    apps.push_back(entry.name);
    }
    return apps;
}

} // namespace

const std::vector<EngineNames>& knownEngines() {
    // The names are lower case because findEngines looks for them in lowered application ids.
    // Programs stand in order of preference, as the search stops at the first one found.
    static const std::vector<EngineNames> engines{
        {"ironwail", {"ironwail"}},
        {"vkquake", {"vkquake", "vkQuake"}},
        {"quakespasm", {"quakespasm", "quakespasm-sdl2", "quakespasm-sdl"}},
        {"fteqw", {"fteqw", "fteqw-sdl2", "fteqw-gl", "fteqw64", "fteqw-glsdl2"}},
        {"darkplaces", {"darkplaces", "darkplaces-sdl", "darkplaces-glx"}},
    };
    return engines;
}

// The engine given for this run goes before the stored one.
std::string userEngineChoice(const UserPlaces& places, const std::string& storedChoice) {
    return places.engine.empty() ? storedChoice : places.engine;
}

namespace {

// The prefix is tested first, so a slash after "flatpak:" does not make a path of it.
bool namesAPath(const std::string& choice) {
    return !choice.starts_with(kFlatpakPrefix) && choice.find('/') != std::string::npos;
}

} // namespace

// Ties a relative path to the folder the launcher started in: "./build/ironwail" from /home/user
// becomes "/home/user/build/ironwail". Bare names and Flatpak choices come back unchanged, to be
// looked up later.
std::string absoluteEngineChoice(const std::string& choice, const fs::path& startFolder) {
    if (!namesAPath(choice) || (!choice.starts_with('/') && startFolder.empty()))
        return choice;
    return (startFolder / choice).lexically_normal().string(); // an absolute choice replaces the folder
}

std::optional<Engine> engineFromChoice(const std::string& choice, const UserPlaces& places) {
    if (choice.starts_with(kFlatpakPrefix))
        return flatpakEngine(choice.substr(kFlatpakPrefix.size()), places);
    // A path still relative here, as when absoluteEngineChoice had no start folder, is refused
    // rather than tried against the current folder.
    if (namesAPath(choice) && !choice.starts_with('/'))
        return std::nullopt;
    fs::path program = namesAPath(choice) ? fs::path(choice) : findProgram(choice, places);
    std::error_code ec;
    // Rules out folders and files that are gone, so a stale choice gives nothing instead of a
    // broken engine.
    if (program.empty() || !fs::is_regular_file(program, ec))
        return std::nullopt;
    return nativeEngine(program, places);
}

bool sameEngine(const Engine& a, const Engine& b) {
    // Comparing programs would make all Flatpak engines one, since they share the flatpak program;
    // a native engine never equals a Flatpak one.
    if (a.isFlatpak() || b.isFlatpak())
        return a.flatpakApp == b.flatpakApp;
    std::error_code ec;
    // Two paths to one file, through a link for instance, are the same engine; an error counts as
    // different.
    return a.program == b.program || fs::equivalent(a.program, b.program, ec);
}

std::vector<Engine> findEngines(const std::string& userChoice, const std::string& quakeDir,
                                const UserPlaces& places) {
    std::vector<Engine> engines;
    // Skips an empty result and any engine already listed, so the earliest find keeps its place.
    auto add = [&](std::optional<Engine> engine) {
        if (engine && std::none_of(engines.begin(), engines.end(),
                                   [&](const Engine& known) { return sameEngine(known, *engine); }))
            engines.push_back(std::move(*engine));
    };
    if (!userChoice.empty())
        add(engineFromChoice(userChoice, places));
    // Held back until the end, so that a quake.exe needing wine comes after every native and
    // Flatpak engine, unless the user chose it.
    std::optional<Engine> windowsExe;
    if (!quakeDir.empty()) {
        fs::path exe = common::findEntryNoCase(quakeDir, "quake.exe");
        std::error_code ec;
        if (!exe.empty() && fs::is_regular_file(exe, ec)) {
            Engine engine = nativeEngine(exe, places); // a quake.exe by its name, in any case
            if (engine.windows)
                windowsExe = engine;
            else
                add(engine);
        }
    }
    for (const auto& known : knownEngines())
        for (const char* program : known.programs)
            if (fs::path found = findProgram(program, places); !found.empty()) {
                add(nativeEngine(found, places));
                // One program for each known engine: with both quakespasm and quakespasm-sdl2
                // installed, only the first is listed.
                break;
            }
    std::vector<std::string> apps = flatpakApps(places);
    // Known engines form the outer loop, so their order decides; for one engine, the user's
    // applications come before the system's.
    for (const auto& known : knownEngines())
        for (const std::string& app : apps)
            if (common::asciiLowered(app).find(known.name) != std::string::npos)
                add(flatpakEngine(app, places));
    add(windowsExe);
    return engines;
}

std::optional<Engine> chooseEngine(const std::string& userChoice, const std::string& quakeDir,
                                   const UserPlaces& places) {
    std::vector<Engine> engines = findEngines(userChoice, quakeDir, places);
    if (engines.empty())
        return std::nullopt;
    return engines.front();
}

} // namespace launcher::core::quake
