#pragma once

#include "common/process.h"
#include "launcher/core/quake/skill.h"

#include <filesystem>
#include <string>
#include <vector>

namespace launcher::core::quake {

// Where the game begins: the level's map at a skill, or a saved game.
struct GameStart {
    Skill skill = Skill::normal;
    std::string saveName; // not empty: `+load` this save in place of the map
};

// The words that end every start line: `+skill N` (not for Normal) and `+map NAME` (none
// when `mapName` is empty), or `+load SAVE` alone: loading a save sets the skill it was
// made at, so a skill given before it would change nothing.
std::vector<std::string> gameStartArguments(const std::string& mapName, const GameStart& start);

// How Quake is started on a level: "quake.exe" of the Quake folder (matched without
// regard to case), the game folder and the map (none when `mapName` is empty), in the
// Quake folder. An argument list,
// never a command text, so blanks and any other character in the path are safe.
common::LaunchRequest quakeLaunch(const std::string& quakeDir, const std::string& mapName,
                                  const std::vector<std::string>& extraArguments = {},
                                  const GameStart& start = {});

} // namespace launcher::core::quake
