#pragma once

#include "common/process.h"
#include "launcher/core/catalogue.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::core {

// Exit statuses of the level commands.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandFailed = 1;

// A title typed on the command line (UTF-8) against the catalogue's (Windows-1252 bytes):
// exactly first, then without regard to case. `near` lists titles like it when none matched.
struct TitleMatch {
    std::optional<std::string> title; // the catalogue's bytes
    std::vector<std::string> near;
};
TitleMatch matchTitle(const std::vector<std::string>& titles, std::string_view typed);

// Catalogue bytes as the terminal shows them.
std::string titleForTerminal(std::string_view cp1252Bytes);

// What the level commands work with; the CD folder is the current one.
struct LevelCommandSetup {
    std::filesystem::path settingsFile;
    std::vector<std::string> quakeRoots;
    std::string quakeDir; // given on the command line ("" to search)
    std::ostream& out;
    std::ostream& err;
    bool progressOnTerminal = false; // one updating line on `err`
    std::function<common::WatchedStart(const common::LaunchRequest&)> start = common::startWatched;
};

// One line a level: title, "installed" or "available", map name (tab-separated).
int listLevels(LevelCommandSetup& setup);
// Every title, or every level when `titles` is empty and `all` is set.
int installLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all);
int uninstallLevels(LevelCommandSetup& setup, const std::vector<std::string>& titles, bool all);
// Starts Quake on an installed level, as the run screen does, and watches its first
// seconds: an engine that ends with an error within them fails the command with its error line.
int playLevel(LevelCommandSetup& setup, const std::string& title);

} // namespace launcher::core
