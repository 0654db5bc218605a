/*
 * Builds the request that starts quake.exe from the Quake folder: the game folder first, then the
 * caller's extra words, then those that pick a map or a save.
 */
#include "launcher/core/quake/quake_launch.h"

#include "common/cdpath.h"

namespace fs = std::filesystem;

namespace launcher::core::quake {

std::vector<std::string> gameStartArguments(const std::string& mapName, const GameStart& start) {
    if (!start.saveName.empty())
        return {"+load", start.saveName};
    std::vector<std::string> arguments = skillArguments(start.skill);
    // Without a map Quake starts at its own menu; an empty word after "+map" would be an error.
    if (!mapName.empty()) {
        arguments.push_back("+map");
        arguments.push_back(mapName);
    }
    return arguments;
}

common::LaunchRequest quakeLaunch(const std::string& quakeDir, const std::string& mapName,
                                  const std::vector<std::string>& extraArguments, const GameStart& start) {
    fs::path folder(quakeDir);
    fs::path program = common::findEntryNoCase(folder, "quake.exe");
    // An empty path means no entry matched; the request still names a program, so a missing one is
    // not reported here.
    if (program.empty())
        program = folder / "quake.exe";
    std::vector<std::string> arguments{"-game", "grimvale"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const std::vector<std::string> begin = gameStartArguments(mapName, start);
    // With extra "-window", map "e1m1" and Normal skill the words are: -game grimvale -window +map
    // e1m1.
    arguments.insert(arguments.end(), begin.begin(), begin.end());
    return {program, arguments, folder};
}

} // namespace launcher::core::quake
