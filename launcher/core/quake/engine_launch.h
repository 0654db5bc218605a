#pragma once

#include "common/process.h"
#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/quake/game_layout.h"
#include "launcher/core/quake/quake_launch.h"

#include <string>
#include <vector>

namespace launcher::core::quake {

// How the engine is started on a level: `ENGINE -basedir BASE -game grimvale +map NAME` in
// BASE; a Flatpak engine through `flatpak run`, granted the folders it must read; a
// quake.exe as it always was (`-game grimvale +map NAME` in the Quake folder). The
// extra arguments come before the game's start (`+skill N +map NAME`, or `+load SAVE`).
common::LaunchRequest engineLaunch(const Engine& engine, const GameLayout& layout, const std::string& mapName,
                                   const std::vector<std::string>& extraArguments = {},
                                   const GameStart& start = {});

} // namespace launcher::core::quake
