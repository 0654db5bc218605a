// vantrel: the demo browser. It lists the demo folders beside the program, or the CD's (a folder or an
// image).
#include "common/cd_finder.h"
#include "common/environment.h"
#include "common/programs.h"
#include "common/qt_platform.h"
#include "common/user_dirs.h"
#include "demobrowser/core/demo_cache.h"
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
    // The one operand an image (or a folder) is, as --demos.
    if (!commandLine.arguments.operands.empty())
        search.demosOption = commandLine.arguments.operands.front();
    std::error_code ec;
    search.current = fs::current_path(ec);
    search.beside = demobrowser::core::programFolder(argc > 0 ? argv[0] : "");
    if (search.beside.empty())
        search.beside = search.current;
    search.mediaRoots = common::mediaRootsFor(common::environmentValue("GRIMVALE_MEDIA_ROOTS"),
                                              common::environmentText("USER"));
    search.downloads =
        common::downloadFolderFor(common::environmentText("XDG_CONFIG_HOME"), common::environmentText("HOME"),
                                  common::environmentValue("XDG_DOWNLOAD_DIR"));
    const fs::path cacheRoot = demobrowser::core::demoCacheRoot(common::environmentValue("XDG_CACHE_HOME"),
                                                                common::environmentValue("HOME"));
    QApplication app(argc, argv);
    common::releaseQtPlatformChoice();
    const demobrowser::core::DemoSource demos = demobrowser::core::openDemoSource(search);
    // The browser opens all the same, on whatever it finds.
    if (!demos.problem.empty())
        common::reportFailure(program.name, demos.problem, std::cerr);
    if (const auto local = demos.medium->localPath(demos.folder))
        fs::current_path(*local, ec); // else the current folder stays
    demobrowser::dialogs::DemoBrowserDialog dialog(*demos.medium, demos.folder, cacheRoot);
    dialog.initialise();
    dialog.exec();
    return 0;
}
