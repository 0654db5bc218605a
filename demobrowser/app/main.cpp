// vantrel: the demo browser. It lists the demo folders beside the program.
#include "common/programs.h"
#include "demobrowser/core/startup.h"
#include "demobrowser/dialogs/demo_browser_dialog.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char** argv) {
    if (const auto status = common::startProgram(argc, argv, common::programs::demoBrowser()))
        return *status;
    QApplication app(argc, argv);
    demobrowser::core::enterProgramFolder(argc > 0 ? argv[0] : "");
    std::error_code ec;
    demobrowser::dialogs::DemoBrowserDialog dialog(std::filesystem::current_path(ec));
    dialog.initialise();
    dialog.exec();
    return 0;
}
