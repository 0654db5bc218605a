#pragma once

#include "common/process.h"
#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/quake/game_layout.h"
#include "launcher/core/quake/quake_data.h"
#include "launcher/core/quake/quake_launch.h"
#include "launcher/core/user_places.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::core::quake {

// One Quake folder with the engine that will run it and where that engine finds the levels.
struct QuakeSetup {
    QuakeEdition edition = QuakeEdition::unknown;
    Engine engine;
    GameLayout layout;
};

// The engine the user chose, as stored ("Engine" of "Main"); empty when none.
std::string storedEngineChoice(const std::filesystem::path& settingsFile);
// Stores the user's choice of engine (a path, or flatpak:APP.ID); empty forgets it.
void storeEngineChoice(const std::filesystem::path& settingsFile, const std::string& choice);

// The user's --engine: stored (a path made absolute) when an engine is there; the empty
// choice forgets the stored one. Returns why it was refused, or the empty text.
std::string rememberEngineChoice(const std::filesystem::path& settingsFile, const std::string& choice,
                                 const UserPlaces& places);

// The setup for a Quake folder found by the search; nothing when no engine can run it. The
// engine is `levelChoice` when it is there (a level's own, or this start's), else the user's
// program-wide choice, else the first found.
std::optional<QuakeSetup> resolveQuakeSetup(const std::string& quakeDir,
                                            const std::filesystem::path& settingsFile,
                                            const UserPlaces& places, const std::string& levelChoice = {});

// The same setup for an engine already chosen.
QuakeSetup setupFor(const std::string& quakeDir, const Engine& engine, const UserPlaces& places);

// The text after "Ready" in the run screen: which engine will start, or why none will.
std::string engineStatus(const std::optional<QuakeSetup>& setup);

// Makes the game folder the engine needs and gives the start line of the level. Throws
// MapNameError for a map name that is not plain (nothing made), LayoutError (also, with
// nothing made, when the engine cannot read this Quake at all).
common::LaunchRequest prepareStart(const QuakeSetup& setup, const std::string& mapName,
                                   const std::vector<std::string>& extraArguments = {},
                                   const GameStart& start = {});

} // namespace launcher::core::quake
