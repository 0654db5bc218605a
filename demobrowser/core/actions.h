#pragma once

#include "common/process.h"
#include "demobrowser/core/entry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demobrowser::core {

enum class Action { Install, Run, Explore };

// A demo's command line as a start request: split by the Windows rules, the program
// looked up in the demo's folder (backslashes as separators, case ignored, ".exe"
// added when the name has no extension and only that form exists), then on the PATH.
// Runs in `folder`; the wine rule for Windows programs applies when it starts.
std::optional<common::LaunchRequest> commandRequest(std::string_view commandLine,
                                                    const std::filesystem::path& folder);

// What an action starts for a demo whose folder is `folder` on disk; none when the demo
// lacks the command, or for Explore when no file manager opener is on the PATH.
std::optional<common::LaunchRequest> actionRequest(const DemoEntry& entry, Action action,
                                                   const std::filesystem::path& folder);

// Where a demo's folder is on disk, to start a command in or show; throws
// std::runtime_error with one line for the user when it cannot be had (a copy that fails).
using FolderOnDisk = std::function<std::filesystem::path(const DemoEntry&)>;

using Launcher = std::function<common::LaunchResult(const common::LaunchRequest&)>;

// What an action did: whether it started something and, when it could not, why, in one
// line for the user (empty when there was nothing to do: no selection, no such command).
struct ActionOutcome {
    bool started = false;
    std::string failure;
};

// Runs `action` on the demo at list position `selection` (-1: none, nothing happens), in
// the folder `folderOnDisk` gives, asked only once there is something to start.
ActionOutcome performAction(const std::vector<DemoEntry>& catalogue, int selection, Action action,
                            const FolderOnDisk& folderOnDisk, const Launcher& launch = common::startDetached);

} // namespace demobrowser::core
