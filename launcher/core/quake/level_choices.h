#pragma once

#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/quake/skill.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace launcher::core::settings {
class SettingsStore;
}

namespace launcher::core::quake {

// What the player chose for one level, kept in the level's section beside its install
// records, so that an uninstall takes them with the section. The names are not "File…"
// nor "Folder…", which the records use.
inline constexpr std::string_view kLevelEngineValue = "Engine";
inline constexpr std::string_view kLevelSkillValue = "Skill";

struct LevelChoices {
    std::string engine; // an engine choice (a path, a name, flatpak:APP.ID); empty: the program-wide one
    Skill skill = Skill::normal;

    bool operator==(const LevelChoices&) const = default;
};

// The level's choices; what is missing or cannot be read is the default.
LevelChoices readLevelChoices(const settings::SettingsStore& store, std::string_view title);

// Writes the choices into the section of an installed level; a level that is not installed
// (no "LevelFileName") gets no section. A default is written only over a value that is there.
// False when the level is not installed.
bool writeLevelChoices(settings::SettingsStore& store, std::string_view title, const LevelChoices& choices);

// The same, opening and releasing the store (SettingsError when it cannot be read or written).
LevelChoices storedLevelChoices(const std::filesystem::path& settingsFile, std::string_view title);
bool storeLevelChoices(const std::filesystem::path& settingsFile, std::string_view title,
                       const LevelChoices& choices);

// How an engine is named in the store: its program's path, or flatpak:APP.ID.
std::string engineChoiceOf(const Engine& engine);

} // namespace launcher::core::quake
