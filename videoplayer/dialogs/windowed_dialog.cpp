#include "videoplayer/dialogs/windowed_dialog.h"

#include "videoplayer/core/layout.h"

namespace videoplayer::dialogs {

namespace {
// The size the dialog has when no video window could be made.
constexpr QSize kBareSize{282, 236};
} // namespace

WindowedDialog::WindowedDialog(int factor, const QString& file, platform::EngineFactory factory)
    : PlayerDialog(factor, file, std::move(factory)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The frame at the screen's top-left corner, where the player has always opened.
    move(0, 0);
    resize(kBareSize);
    if (!createVideo({}))
        return;
    resize(video()->size());
    startPlaying();
}

QRect WindowedDialog::videoGeometry(QSize native) const {
    return {QPoint(0, 0), core::enlarged(native, factor_)};
}

void WindowedDialog::resizeEvent(QResizeEvent* event) {
    PlayerDialog::resizeEvent(event);
    if (video())
        video()->setGeometry(rect());
}

} // namespace videoplayer::dialogs
