#pragma once

#include "common/program_options.h"
#include "launcher/core/places.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::app {

// The launcher's command line: open the window, or one level command without it.
struct LauncherCommand {
    enum class Action { Window, List, Install, InstallAll, Uninstall, UninstallAll, Play };
    Action action = Action::Window;
    std::vector<std::string> titles;
    std::filesystem::path cdFolder;
    std::string quakeFolder; // --quake, made absolute: kept for the later starts like a found folder
    std::optional<std::string> engine; // --engine: kept for every later start ("" forgets it)
    std::optional<std::string> skill;  // --skill, as typed
    bool continueSaved = false;        // --continue
};

// The command line as read and checked by the launcher's option table.
LauncherCommand readLauncherCommand(const common::ParsedArguments& arguments);

// False, the reason printed on standard error, when --skill names no skill.
bool checkSkill(const LauncherCommand& command);

// Stores --engine when given, for this start and the later ones. False, the reason
// printed on standard error, when no engine is there.
bool rememberEngine(const LauncherCommand& command, const core::Places& places);

// Stores --quake when given as the remembered Quake folder. False, the reason printed on
// standard error, when it is no Quake folder and the window was to open.
bool rememberQuake(const LauncherCommand& command, const core::Places& places);

// Runs a level command on the CD found as the window would find it; no display is
// needed. Returns the exit status (0 done, 1 failed).
int runLevelCommand(const LauncherCommand& command, const core::Places& places);

} // namespace launcher::app
