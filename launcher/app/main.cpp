// grimvale: the launcher of the Grimvale level pack. It runs in the CD's folder.
#include "common/programs.h"
#include "launcher/app/application.h"
#include "launcher/app/startup.h"
#include "launcher/platform/font_warmup.h"

int main(int argc, char** argv) {
    if (const auto status = common::startProgram(argc, argv, common::programs::launcher()))
        return *status;
    auto fonts = launcher::platform::startFontWarmup();
    launcher::app::Application app(argc, argv);
    return launcher::app::runLauncher(app);
}
