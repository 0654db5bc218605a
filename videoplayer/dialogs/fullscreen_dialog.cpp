#include "videoplayer/dialogs/fullscreen_dialog.h"

#include "videoplayer/core/layout.h"

#include <QApplication>
#include <QScreen>

namespace videoplayer::dialogs {

namespace {
// The size the dialog has when no video window could be made.
constexpr QSize kBareSize{186, 94};
} // namespace

FullScreenDialog::HiddenCursor::HiddenCursor() {
    QApplication::setOverrideCursor(Qt::BlankCursor);
}

FullScreenDialog::HiddenCursor::~HiddenCursor() {
    QApplication::restoreOverrideCursor();
}

FullScreenDialog::FullScreenDialog(int factor, const QString& file, platform::EngineFactory factory)
    : PlayerDialog(factor, file, std::move(factory)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Without a window manager only the geometry makes the window cover the screen.
    setGeometry(screen()->geometry());
    setWindowState(Qt::WindowFullScreen);
    if (!createVideo({.hideCursor = true})) {
        // Nothing to cover the screen for: the bare dialog waits in the corner for Esc.
        setWindowState(Qt::WindowNoState);
        setGeometry(QRect(QPoint(0, 0), kBareSize));
        return;
    }
    startPlaying();
    hiddenCursor_.emplace();
}

QRect FullScreenDialog::videoGeometry(QSize native) const {
    return core::centredOnScreen(native, factor_, screen()->geometry().size());
}

void FullScreenDialog::videoClosed() {
    hiddenCursor_.reset();
}

} // namespace videoplayer::dialogs
