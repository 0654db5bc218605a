/*
 * Keeps a level's engine and skill as two texts in its settings section and turns them back into
 * choices. The store functions open the settings file themselves and leave the rest to the
 * functions that work on an open store. Writing first checks that the section belongs to an
 * installed level.
 */
#include "launcher/core/quake/level_choices.h"

#include "launcher/core/settings/settings.h"

namespace launcher::core::quake {
namespace {

// Normal is stored as empty text, which reads back as normal through the value_or in
// readLevelChoices.
std::string skillText(Skill skill) {
    return skill == Skill::normal ? std::string() : std::string(skillName(skill));
}

// Compares before writing, so a choice left at its default adds no entry, while going back to the
// default empties an entry that was set.
void writeChanged(settings::SettingsStore& store, std::string_view title, std::string_view name,
                  const std::string& text) {
    if (store.readString(title, name) != text)
        store.writeString(title, name, text);
}

} // namespace

LevelChoices readLevelChoices(const settings::SettingsStore& store, std::string_view title) {
    LevelChoices choices;
    choices.engine = store.readString(title, kLevelEngineValue);
    choices.skill = skillFromText(store.readString(title, kLevelSkillValue)).value_or(Skill::normal);
    return choices;
}

bool writeLevelChoices(settings::SettingsStore& store, std::string_view title, const LevelChoices& choices) {
    if (store.readString(title, "LevelFileName").empty())
        return false;
    writeChanged(store, title, kLevelEngineValue, choices.engine);
    writeChanged(store, title, kLevelSkillValue, skillText(choices.skill));
    return true;
}

LevelChoices storedLevelChoices(const std::filesystem::path& settingsFile, std::string_view title) {
    return readLevelChoices(settings::SettingsStore::read(settingsFile), title);
}

bool storeLevelChoices(const std::filesystem::path& settingsFile, std::string_view title,
                       const LevelChoices& choices) {
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    const bool written = writeLevelChoices(store, title, choices);
    store.release();
    return written;
}

// Gives a text that engineFromChoice accepts, so a stored engine can be found again.
std::string engineChoiceOf(const Engine& engine) {
    return engine.isFlatpak() ? "flatpak:" + engine.flatpakApp : engine.program.string();
}

} // namespace launcher::core::quake
