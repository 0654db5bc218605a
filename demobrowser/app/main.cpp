// vantrel: the demo browser. It lists the demo folders beside the program, or the CD's.
#include "common/cd_finder.h"
#include "common/environment.h"
#include "common/programs.h"
#include "demobrowser/core/startup.h"
#include "demobrowser/dialogs/demo_browser_dialog.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    const common::ProgramInfo& program = common::programs::demoBrowser();
    const auto commandLine = common::startProgram(argc, argv, program);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    namespace fs = std::filesystem;
    demobrowser::core::DemoSearch search;
    for (const auto& option : commandLine.arguments.options)
        (option.name == "demos" ? search.demosOption : search.cdOption) = option.value;
    std::error_code ec;
    search.current = fs::current_path(ec);
    search.beside = demobrowser::core::programFolder(argc > 0 ? argv[0] : "");
    if (search.beside.empty())
        search.beside = search.current;
    search.mediaRoots = common::mediaRootsFor(common::environmentValue("GRIMVALE_MEDIA_ROOTS"),
                                              common::environmentText("USER"));
    QApplication app(argc, argv);
    const fs::path demos = demobrowser::core::findDemoFolder(search);
    // The browser opens all the same, on whatever it finds.
    if (const std::string problem = demobrowser::core::demoFolderProblem(search, demos); !problem.empty())
        common::reportFailure(program.name, problem, std::cerr);
    fs::current_path(demos, ec); // else the current folder stays
    demobrowser::dialogs::DemoBrowserDialog dialog(fs::current_path(ec));
    dialog.initialise();
    dialog.exec();
    return 0;
}
