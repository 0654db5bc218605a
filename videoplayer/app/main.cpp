// reelix [/2|/3|/4] [/fullscreen] FILE: plays one video and ends when it has stopped.
#include "common/programs.h"
#include "common/qt_platform.h"
#include "videoplayer/app/play_video.h"
#include "videoplayer/core/command_line.h"
#include "videoplayer/core/open_failure.h"
#include "videoplayer/dialogs/program_icon.h"
#include "videoplayer/platform/mpv_engine.h"

#include <QApplication>
#include <QFile>

#include <clocale>
#include <cstdlib>
#include <iostream>

namespace {
// Nothing to play: the program ends without a window.
constexpr int kNoFile = 2;
constexpr int kNotOpened = 1;

// The engine opens the file while Qt starts and the window is made. It reads numbers in
// the C locale, and Qt sets the user's locale as it starts: LC_NUMERIC=C in the environment
// keeps numbers in C throughout, unless LC_ALL overrides it, when the engine starts later.
videoplayer::platform::EngineFactory startEngineEarly(const std::string& file) {
    if (std::getenv("LC_ALL"))
        return videoplayer::platform::makeMpvEngine;
    ::setenv("LC_NUMERIC", "C", 1);
    std::setlocale(LC_NUMERIC, "C");
    return videoplayer::platform::startMpvEngine(QFile::decodeName(QByteArray::fromStdString(file)));
}
} // namespace

int main(int argc, char** argv) {
    // Also picks XWayland under Wayland: the engine draws into X11 windows.
    const common::ProgramInfo& program = common::programs::videoPlayer();
    if (const auto status = common::startProgram(argc, argv, program).exitStatus)
        return *status;
    const videoplayer::core::Options options = videoplayer::core::parseCommandLine({argv + 1, argv + argc});
    if (options.file.empty()) {
        common::reportFailure(program.name, "no video file named (try 'reelix --help')", std::cerr);
        return kNoFile;
    }
    const videoplayer::platform::EngineFactory engines = startEngineEarly(options.file);
    // Qt sees no arguments, so a video named like one of its options stays the video.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    common::releaseQtPlatformChoice();
    // libmpv parses numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Reelix"));
    QApplication::setWindowIcon(videoplayer::dialogs::programIcon());
    const int status = videoplayer::app::playVideo(options, engines);
    if (status == kNotOpened)
        common::reportFailure(program.name, videoplayer::core::openFailure(options.file), std::cerr);
    return status;
}
