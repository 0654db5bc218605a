// grimvale: the launcher of the Grimvale level pack. It runs in the CD's folder.
#include "common/programs.h"
#include "launcher/app/application.h"
#include "launcher/app/startup.h"
#include "launcher/core/quake_setup.h"
#include "launcher/core/settings.h"
#include "launcher/platform/font_warmup.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// --engine PATH is remembered for every later start: the install and run screens read it.
// False (the reason printed) when no engine is there.
bool rememberEngineOption(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& option : common::parseArguments(args, common::programs::launcher().options).options) {
        if (option.name != "engine")
            continue;
        std::string why =
            launcher::core::rememberEngineChoice(launcher::core::SettingsStore::defaultFile(), option.value,
                                                 launcher::core::UserPlaces::fromEnvironment());
        if (!why.empty()) {
            std::fprintf(stderr, "grimvale: %s\n", why.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = common::startProgram(argc, argv, common::programs::launcher()))
        return *status;
    if (!rememberEngineOption(argc, argv))
        return 2;
    auto fonts = launcher::platform::startFontWarmup();
    launcher::app::Application app(argc, argv);
    return launcher::app::runLauncher(app);
}
