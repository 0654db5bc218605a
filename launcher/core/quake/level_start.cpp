#include "launcher/core/quake/level_start.h"

#include "launcher/core/quake/quake_data.h"
#include "launcher/core/settings/settings.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string recordedMap(const fs::path& settingsFile, const std::string& title) {
    return settings::SettingsStore::read(settingsFile).readString(title, "LevelFileName");
}

} // namespace

std::string findQuakeFolder(const std::string& given, const std::string& current, const QuakeSearch& search,
                            Feedback& ui) {
    if (given.empty())
        return searchForQuake(current, search, ui);
    std::error_code ec;
    std::string folder = withSlash(fs::absolute(given, ec).string());
    if (!inspectQuakeFolder(folder).qualifies())
        throw std::runtime_error("no Quake in " + folder + " (id1 with pak0.pak, or quake.exe beside id1)");
    return folder;
}

LevelStartResult startLevel(LevelStart& start, Feedback& ui) {
    LevelStartResult result;
    result.quakeDir = findQuakeFolder(start.givenQuakeDir, start.currentQuakeDir, start.search, ui);
    if (result.quakeDir.empty())
        return result;
    const UserPlaces places = start.search.places.value_or(UserPlaces{});
    result.setup = resolveQuakeSetup(result.quakeDir, start.search.settingsFile, places);
    ui.setStatus("Ready \x97 " + engineStatus(result.setup)); // an em dash in Windows-1252
    if (!result.setup) {
        result.outcome = LevelStartOutcome::noEngine;
        return result;
    }
    if (result.setup->edition == QuakeEdition::shareware) {
        result.outcome = LevelStartOutcome::shareware; // the status line says why
        return result;
    }
    ui.setStatus("Running Quake");
    ui.setProgress(20);
    ui.repaint();
    ui.playCue("guncock.wav");
    start.currentQuakeDir = result.quakeDir;
    const std::string map = recordedMap(start.search.settingsFile, start.title);
    result.request = prepareStart(*result.setup, map, start.extraArguments);
    result.started = start.start(result.request);
    ui.setStatus("");
    ui.setProgress(0);
    ui.repaint();
    result.outcome = result.started.program ? LevelStartOutcome::started : LevelStartOutcome::notStarted;
    return result;
}

} // namespace launcher::core::quake
