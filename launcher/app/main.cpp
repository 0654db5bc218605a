// grimvale: the launcher of the Grimvale level pack. It runs in the CD's folder.
#include "launcher/app/application.h"
#include "launcher/app/startup.h"
#include "launcher/platform/font_warmup.h"

int main(int argc, char** argv) {
    auto fonts = launcher::platform::startFontWarmup();
    launcher::app::Application app(argc, argv);
    return launcher::app::runLauncher(app);
}
