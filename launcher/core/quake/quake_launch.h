#pragma once

#include "common/process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace launcher::core::quake {

// How Quake is started on a level: "quake.exe" of the Quake folder (matched without
// regard to case), the game folder and the map (none when `mapName` is empty), in the
// Quake folder. An argument list,
// never a command text, so blanks and any other character in the path are safe.
common::LaunchRequest quakeLaunch(const std::string& quakeDir, const std::string& mapName,
                                  const std::vector<std::string>& extraArguments = {});

} // namespace launcher::core::quake
