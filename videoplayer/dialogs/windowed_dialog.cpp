#include "videoplayer/dialogs/windowed_dialog.h"

#include "videoplayer/core/layout.h"

#include <QShowEvent>
#include <QWindow>

namespace videoplayer::dialogs {

namespace {
// The size the dialog has when no video window could be made.
constexpr QSize kBareSize{282, 236};
} // namespace

WindowedDialog::WindowedDialog(int factor, const QString& file, platform::EngineFactory factory)
    : PlayerDialog(factor, file, std::move(factory)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Keeps the window from being centred by the system; showEvent() puts the frame in the corner.
    move(0, 0);
    resize(kBareSize);
    if (!createVideo({})) {
        resize(kBareSize);
        return;
    }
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

void WindowedDialog::showEvent(QShowEvent* event) {
    PlayerDialog::showEvent(event);
    if (placed_ || !windowHandle())
        return;
    placed_ = true;
    // The frame at the screen's top-left corner, where the player has always opened. Before the
    // first show the frame is unknown, and a resize of the native window has since asked for the
    // window itself at 0,0 (the frame above the screen): ask once more for the frame, now that the
    // window's own size is final, so that the window manager puts the frame there as it maps it.
    windowHandle()->resize(size());
    windowHandle()->setFramePosition(QPoint(0, 0));
}

} // namespace videoplayer::dialogs
