#include "launcher/core/quake/quake_launch.h"

#include "common/cdpath.h"

namespace fs = std::filesystem;

namespace launcher::core::quake {

common::LaunchRequest quakeLaunch(const std::string& quakeDir, const std::string& mapName,
                                  const std::vector<std::string>& extraArguments) {
    fs::path folder(quakeDir);
    fs::path program = common::findEntryNoCase(folder, "quake.exe");
    if (program.empty())
        program = folder / "quake.exe";
    std::vector<std::string> arguments{"-game", "grimvale"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    // Without a map Quake starts at its own menu; an empty word after "+map" would be an error.
    if (!mapName.empty()) {
        arguments.push_back("+map");
        arguments.push_back(mapName);
    }
    return {program, arguments, folder};
}

} // namespace launcher::core::quake
