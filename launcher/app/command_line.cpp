#include "launcher/app/command_line.h"

#include "common/programs.h"
#include "launcher/app/cd_folder.h"
#include "launcher/core/level_commands.h"
#include "launcher/core/locator.h"
#include "launcher/core/settings.h"

#include <iostream>
#include <map>
#include <unistd.h>

namespace launcher::app {

using Action = LauncherCommand::Action;

LauncherCommand readLauncherCommand(const std::vector<std::string>& args) {
    static const std::map<std::string_view, Action> kActions = {{"list", Action::List},
                                                                {"install", Action::Install},
                                                                {"install-all", Action::InstallAll},
                                                                {"uninstall", Action::Uninstall},
                                                                {"uninstall-all", Action::UninstallAll},
                                                                {"play", Action::Play}};
    LauncherCommand command;
    const auto parsed = common::parseArguments(args, common::programs::launcher().options);
    for (const auto& option : parsed.options) {
        if (option.name == "cd") {
            command.cdFolder = option.value;
        } else if (option.name == "quake") {
            command.quakeFolder = option.value;
        } else if (auto action = kActions.find(option.name); action != kActions.end()) {
            if (command.action != Action::Window && command.action != action->second) {
                command.error = "give one level command at a time";
                return command;
            }
            command.action = action->second;
            if (command.action == Action::Play)
                command.titles = {option.value};
        }
    }
    const bool takesTitles = command.action == Action::Install || command.action == Action::Uninstall;
    if (takesTitles && parsed.operands.empty())
        command.error = "--" + std::string(command.action == Action::Install ? "install" : "uninstall") +
                        " needs at least one level title";
    else if (!takesTitles && !parsed.operands.empty())
        command.error = "unexpected argument '" + parsed.operands.front() + "'";
    else if (takesTitles)
        command.titles = parsed.operands;
    return command;
}

int runLevelCommand(const LauncherCommand& command) {
    const auto settingsFile = core::SettingsStore::defaultFile();
    const auto cd = findCdFolder(command.cdFolder, settingsFile);
    if (cd.empty()) {
        std::cerr << "grimvale: the Grimvale CD was not found; give its folder with --cd DIR\n";
        return core::kCommandFailed;
    }
    try {
        enterCdFolder(cd, settingsFile);
    } catch (const std::exception& e) {
        std::cerr << "grimvale: " << e.what() << "\n";
        return core::kCommandFailed;
    }
    core::LevelCommandSetup setup{settingsFile,        core::defaultSearchRoots(),
                                  command.quakeFolder, std::cout,
                                  std::cerr,           ::isatty(2) == 1};
    switch (command.action) {
    case Action::List:
        return core::listLevels(setup);
    case Action::Install:
    case Action::InstallAll:
        return core::installLevels(setup, command.titles, command.action == Action::InstallAll);
    case Action::Uninstall:
    case Action::UninstallAll:
        return core::uninstallLevels(setup, command.titles, command.action == Action::UninstallAll);
    case Action::Play:
        return core::playLevel(setup, command.titles.front());
    case Action::Window:
        break;
    }
    return core::kCommandDone;
}

} // namespace launcher::app
