/*
 * Runs one dialog, full-screen or windowed as the options say, and turns whether its video opened
 * into the exit code.
 */
#include "videoplayer/app.h"

#include "videoplayer/fullscreen_dialog.h"
#include "videoplayer/windowed_dialog.h"

#include <QFile>

#include <memory>

namespace reelix::ui {

int run(const core::Options& options, const EngineFactory& factory) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(options.file));
    std::unique_ptr<PlayerDialog> dialog;
    if (options.fullScreen)
        dialog = std::make_unique<FullScreenDialog>(options.factor, file, factory);
    else
        dialog = std::make_unique<WindowedDialog>(options.factor, file, factory);
    dialog->exec();
    // Read before the reset, which destroys the dialog that knows the answer.
    const bool opened = dialog->videoOpened();
    dialog.reset();
    return opened ? 0 : 1;
}

} // namespace reelix::ui
