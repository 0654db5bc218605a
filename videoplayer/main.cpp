// reelix [/2|/3|/4] [/fullscreen] FILE: plays one video and ends when it has stopped.
#include "common/programs.h"
#include "videoplayer/app.h"
#include "videoplayer/core/command_line.h"
#include "videoplayer/icon.h"
#include "videoplayer/mpv_engine.h"

#include <QApplication>

#include <clocale>

namespace {
// Nothing to play: the program ends without a window.
constexpr int kNoFile = 2;
} // namespace

int main(int argc, char** argv) {
    // Also picks XWayland under Wayland: the engine draws into X11 windows.
    if (const auto status = common::startProgram(argc, argv, common::programs::videoPlayer()))
        return *status;
    const reelix::core::Options options = reelix::core::parseCommandLine({argv + 1, argv + argc});
    if (options.file.empty())
        return kNoFile;
    // Qt sees no arguments, so a video named like one of its options stays the video.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // libmpv parses numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Reelix"));
    QApplication::setWindowIcon(reelix::ui::programIcon());
    return reelix::ui::run(options, reelix::ui::makeMpvEngine);
}
