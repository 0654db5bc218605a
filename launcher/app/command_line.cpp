/*
 * Turns the parsed options into a LauncherCommand, then carries out what needs no window. The
 * remember functions keep the engine and the Quake folder in the settings, and a false result
 * means the reason is already on standard error. A level command finds the CD, remembers it and
 * hands one setup to the function for its action, whose result becomes the exit status.
 */
#include "launcher/app/command_line.h"

#include "common/programs.h"
#include "launcher/app/cd_folder.h"
#include "launcher/cli/level_commands.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/quake/quake_setup.h"
#include "launcher/core/settings/settings.h"

#include <iostream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace launcher::app {

using Action = LauncherCommand::Action;
namespace fs = std::filesystem;

LauncherCommand readLauncherCommand(const common::ParsedArguments& arguments) {
    static const std::map<std::string_view, Action> kActions = {{"list", Action::List},
                                                                {"install", Action::Install},
                                                                {"install-all", Action::InstallAll},
                                                                {"uninstall", Action::Uninstall},
                                                                {"uninstall-all", Action::UninstallAll},
                                                                {"play", Action::Play}};
    LauncherCommand command;
    // A later option overwrites an earlier one, so with two action options the last decides.
    for (const auto& option : arguments.options) {
        if (option.name == "cd")
            command.cdFolder = option.value;
        else if (option.name == "quake") // made absolute, as the run screen changes the current folder
            command.quakeFolder = option.value.empty() ? "" : fs::absolute(option.value).string();
        else if (option.name == "engine")
            command.engine = option.value;
        else if (auto action = kActions.find(option.name); action != kActions.end())
            command.action = action->second;
        // The value is the one title to play: --play Foo gives the action Play and the titles
        // {"Foo"}. Play therefore always comes with a title.
        if (option.name == "play")
            command.titles = {option.value};
    }
    // Replaces a title left by an earlier --play. The two -all actions ignore the operands.
    if (command.action == Action::Install || command.action == Action::Uninstall)
        command.titles = arguments.operands;
    return command;
}

bool rememberEngine(const LauncherCommand& command, const core::Places& places) {
    // An absent option leaves the stored choice alone; an empty one still counts as given and is
    // passed on.
    if (!command.engine)
        return true;
    const std::string why =
        core::quake::rememberEngineChoice(places.settingsFile, *command.engine, places.user);
    if (!why.empty())
        std::cerr << "grimvale: " << why << "\n";
    return why.empty();
}

bool rememberQuake(const LauncherCommand& command, const core::Places& places) {
    if (command.quakeFolder.empty())
        return true;
    const std::string why = core::quake::rememberQuakeFolder(places.settingsFile, command.quakeFolder);
    // A level command reports a folder that is no Quake itself, and fails.
    if (why.empty() || command.action != Action::Window)
        return true;
    // Only a start that was to open the window gets here; main then ends with status 2.
    std::cerr << "grimvale: " << why << "\n";
    return false;
}

int runLevelCommand(const LauncherCommand& command, const core::Places& places) {
    const CdLookup found = findCd(command.cdFolder, places);
    // Tested before the medium, because a refused --cd has a null medium too and would otherwise
    // get the general message below instead of its own reason.
    if (!found.refusal.empty()) {
        std::cerr << "grimvale: " << found.refusal << "\n";
        return cli::kCommandFailed;
    }
    if (!found.medium) {
        std::cerr
            << "grimvale: the Grimvale CD was not found; give its folder or a disc image of it with --cd\n";
        return cli::kCommandFailed;
    }
    // Done before the command runs, so the place is kept even if the command fails. rememberCd
    // swallows settings errors, so a store that cannot be written does not stop the command.
    rememberCd(*found.medium, places.settingsFile);
    // The last value tells whether standard error is a terminal.
    cli::LevelCommandSetup setup{places,    found.medium, command.quakeFolder,
                                 std::cout, std::cerr,    ::isatty(2) == 1};
    switch (command.action) {
    case Action::List:
        return cli::listLevels(setup);
    case Action::Install:
    case Action::InstallAll:
        return cli::installLevels(setup, command.titles, command.action == Action::InstallAll);
    case Action::Uninstall:
    case Action::UninstallAll:
        return cli::uninstallLevels(setup, command.titles, command.action == Action::UninstallAll);
    case Action::Play:
        // front() needs a title, which readLauncherCommand stores whenever it chooses Play.
        return cli::playLevel(setup, command.titles.front());
    case Action::Window:
        break;
    }
    return cli::kCommandDone;
}

} // namespace launcher::app
