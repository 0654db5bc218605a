/*
 * Builds the full-screen or windowed dialog for one file, blocks in it until it closes, and
 * reports as an exit code whether the video opened.
 */
#include "videoplayer/app/play_video.h"

#include "videoplayer/dialogs/fullscreen_dialog.h"
#include "videoplayer/dialogs/windowed_dialog.h"

#include <QFile>

#include <memory>

namespace videoplayer::app {

int playVideo(const core::Options& options, const platform::EngineFactory& factory) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(options.file));
    std::unique_ptr<dialogs::PlayerDialog> dialog;
    if (options.fullScreen)
        dialog = std::make_unique<dialogs::FullScreenDialog>(options.factor, file, factory);
    else
        dialog = std::make_unique<dialogs::WindowedDialog>(options.factor, file, factory);
    dialog->exec();
    // Has to be asked while the dialog still exists; the reset below destroys it.
    const bool opened = dialog->videoOpened();
    dialog.reset();
    return opened ? 0 : 1;
}

} // namespace videoplayer::app
