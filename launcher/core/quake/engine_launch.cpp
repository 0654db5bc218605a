/*
 * Turns a chosen engine, a planned layout and a level into the program, arguments and working
 * folder of one launch request. A quake.exe keeps the request quakeLaunch builds, with the program
 * replaced; the other families share one argument list, which a Flatpak engine gets behind
 * `flatpak run`.
 */
#include "launcher/core/quake/engine_launch.h"

#include "launcher/core/quake/quake_launch.h"

namespace fs = std::filesystem;

namespace launcher::core::quake {

common::LaunchRequest engineLaunch(const Engine& engine, const GameLayout& layout, const std::string& mapName,
                                   const std::vector<std::string>& extraArguments, const GameStart& start) {
    if (engine.family == EngineFamily::quakeExe) {
        common::LaunchRequest request = quakeLaunch(layout.quakeDir.string(), mapName, extraArguments, start);
        request.program = engine.program;
        return request;
    }
    std::vector<std::string> arguments;
    if (engine.isFlatpak()) {
        arguments = {"run"};
        // The sandbox sees only the application's own data folder unless told otherwise;
        // links in the launcher's base lead to the Quake folder, so both are granted.
        if (layout.place == GameLayout::Place::ownBase) {
            // The base is granted writable because the game folder lies in it under ownBase; the
            // Quake folder is only read, hence ":ro".
            arguments.push_back("--filesystem=" + layout.baseDir.string());
            arguments.push_back("--filesystem=" + layout.quakeDir.string() + ":ro");
        }
        // flatpak takes its own options before the application id and hands what follows to the
        // application, so the grants come first.
        arguments.push_back(engine.flatpakApp);
    }
    for (const std::string& argument :
         {std::string("-basedir"), layout.baseDir.string(), std::string("-game"), std::string(kGameName)})
        arguments.push_back(argument);
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const std::vector<std::string> begin = gameStartArguments(mapName, start);
    arguments.insert(arguments.end(), begin.begin(), begin.end());
    return {engine.program, arguments, layout.baseDir};
}

} // namespace launcher::core::quake
