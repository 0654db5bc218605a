// grimvale: the launcher of the Grimvale level pack: its window, or one level command.
#include "common/programs.h"
#include "launcher/app/application.h"
#include "launcher/app/cd_folder.h"
#include "launcher/app/command_line.h"
#include "launcher/app/places.h"
#include "launcher/app/startup.h"
#include "launcher/core/settings/settings_error.h"
#include "launcher/platform/font_warmup.h"

#include <iostream>

int main(int argc, char** argv) {
    const auto commandLine = common::startProgram(argc, argv, common::programs::launcher());
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    using launcher::app::LauncherCommand;
    const LauncherCommand command = launcher::app::readLauncherCommand(commandLine.arguments);
    // The only read of the environment for places: running Quake changes the current
    // folder, and a relative settings folder must not follow it.
    const launcher::core::Places places = launcher::app::placesFromEnvironment();
    try {
        if (!launcher::app::checkSkill(command) || !launcher::app::rememberEngine(command, places) ||
            !launcher::app::rememberQuake(command, places))
            return 2;
    } catch (const launcher::core::settings::SettingsError& e) {
        // A store another launcher keeps, or one that cannot be written: not the command line's fault.
        std::cerr << "grimvale: " << e.what() << "\n";
        return 1;
    }
    if (command.action != LauncherCommand::Action::Window)
        return launcher::app::runLevelCommand(command, places);
    const launcher::app::CdLookup cd = launcher::app::findCd(command.cdFolder, places);
    if (!cd.refusal.empty()) {
        std::cerr << "grimvale: " << cd.refusal << "\n";
        if (!launcher::app::displayNamed())
            return 1; // nowhere to ask for another folder
    }
    auto fonts = launcher::platform::startFontWarmup();
    launcher::app::Application app(argc, argv);
    if (!cd.medium)
        fonts.join(); // the chooser's text comes next, see runLauncher
    auto medium = launcher::app::openCdOrAsk(cd, places.settingsFile);
    if (!medium)
        return cd.refusal.empty() ? 0 : 1; // quitting after a refused --cd is a failure
    return launcher::app::runLauncher(app, places, std::move(medium), std::move(fonts));
}
