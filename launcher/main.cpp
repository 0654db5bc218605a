// grimvale: the launcher of the Grimvale level pack. It runs in the CD's folder.
#include "launcher/application.h"
#include "launcher/platform/font_warmup.h"
#include "launcher/screens.h"

int main(int argc, char** argv) {
    auto fonts = launcher::platform::startFontWarmup();
    launcher::Application app(argc, argv);
    return launcher::runLauncher(app);
}
