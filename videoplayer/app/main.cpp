// reelix [/2|/3|/4] [/fullscreen] FILE: plays one video and ends when it has stopped.
#include "videoplayer/app/play_video.h"
#include "videoplayer/core/command_line.h"
#include "videoplayer/dialogs/program_icon.h"
#include "videoplayer/platform/mpv_engine.h"

#include <QApplication>

#include <clocale>

namespace {
// Nothing to play: the program ends without a window.
constexpr int kNoFile = 2;
} // namespace

int main(int argc, char** argv) {
    const videoplayer::core::Options options = videoplayer::core::parseCommandLine({argv + 1, argv + argc});
    if (options.file.empty())
        return kNoFile;
    // The engine draws into X11 windows: under Wayland the player runs through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt sees no arguments, so a video named like one of its options stays the video.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // libmpv parses numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Reelix"));
    QApplication::setWindowIcon(videoplayer::dialogs::programIcon());
    return videoplayer::app::playVideo(options, videoplayer::platform::makeMpvEngine);
}
