#pragma once

#include "launcher/core/user_places.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core::quake {

enum class EngineFamily {
    quakeExe,   // quake.exe of the Quake folder, started as before (through wine when Windows)
    quakespasm, // quakespasm, ironwail, vkQuake and unknown engines: exact lower-case names
    darkplaces, // any case of pak names, but a lower-case id1
    fte,        // any case
};

// The program that starts Quake.
struct Engine {
    std::string name; // "quakespasm", "ironwail", "quake.exe", ...: shown to the user
    EngineFamily family = EngineFamily::quakespasm;
    std::filesystem::path program; // the engine, or flatpak for a Flatpak engine
    std::string flatpakApp;        // the Flatpak application id, empty otherwise
    // Where the engine also reads game folders (~/.quakespasm for Debian's quakespasm);
    // empty when it reads them only beside id1.
    std::filesystem::path userFolder;
    bool windows = false;         // a Windows quake.exe, run through wine
    bool needsGameFolder = false; // refuses a -game folder that does not exist

    bool isFlatpak() const { return !flatpakApp.empty(); }
};

// The engines looked for on the PATH and in /usr/games, in order of preference, each with
// its usual program names.
struct EngineNames {
    const char* name;
    std::vector<const char*> programs;
};
const std::vector<EngineNames>& knownEngines();

// The engine for a program chosen by the user: an absolute path, a name looked up on the
// PATH, or "flatpak:APP.ID". Its kind comes from the program's name; a name that says
// nothing is taken for a quakespasm-like engine. Nothing when the program does not exist,
// and for a relative path: the current folder by then may be anything, the CD's included.
std::optional<Engine> engineFromChoice(const std::string& choice, const UserPlaces& places);

// A choice that names a program by a relative path made absolute against `startFolder`, the
// folder the user started the launcher from (what "./quakespasm" means to them), and any
// path without its "." and ".."; a name and a Flatpak choice stay as they are, and so does a
// relative path when `startFolder` is empty.
std::string absoluteEngineChoice(const std::string& choice, const std::filesystem::path& startFolder);

// The user's choice: the engine given for this run (places.engine) when set, else the stored one.
std::string userEngineChoice(const UserPlaces& places, const std::string& storedChoice);

// Every engine that can start Quake from `quakeDir`, in order of preference, each once: the
// user's choice when it exists, a native quake.exe in the Quake folder, the first program
// found of each known engine on the PATH and in /usr/games, installed Flatpak engines, and
// last a Windows quake.exe (run through wine).
std::vector<Engine> findEngines(const std::string& userChoice, const std::string& quakeDir,
                                const UserPlaces& places);

// True when both start the same program (through links) or the same Flatpak application.
bool sameEngine(const Engine& a, const Engine& b);

// Chooses the engine, the first of findEngines: the user's choice when it exists, a native quake.exe in the
// Quake folder, the known engines on the PATH and in /usr/games, installed Flatpak engines, and last a
// Windows quake.exe (run through wine). Nothing when none is there.
std::optional<Engine> chooseEngine(const std::string& userChoice, const std::string& quakeDir,
                                   const UserPlaces& places);

} // namespace launcher::core::quake
