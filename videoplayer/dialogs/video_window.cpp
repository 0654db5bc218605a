#include "videoplayer/dialogs/video_window.h"

#include "videoplayer/core/avi_header.h"

#include <QFile>

namespace videoplayer::dialogs {

VideoWindow::VideoWindow(QWidget* parent, const QString& file, const std::function<QRect(QSize)>& place)
    : QWidget(parent), file_(file), place_(place) {
    // The engine needs a window of its own, but the dialog around it must stay a plain widget.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Made at the size it will be shown at when the file says so: the engine then scales its
    // first picture once instead of again for a resize.
    const auto stated = core::readAviFrameSize(QFile::encodeName(file).toStdString());
    setGeometry(place_(stated.value_or(core::kEmptyVideoSize)));
}

bool VideoWindow::start(const platform::EngineFactory& factory, const platform::EngineSettings& settings) {
    engine_ = factory(winId(), settings);
    if (!engine_)
        return false;
    open_ = engine_->open(file_);
    if (open_) {
        native_ = engine_->nativeSize();
        // The engine covers every pixel: painting black first would only compete with it.
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setGeometry(place_(native_));
    return true;
}

VideoWindow::~VideoWindow() {
    // The engine draws into this window: it must be gone before the window is.
    if (engine_)
        engine_->close();
    engine_.reset();
}

void VideoWindow::play() {
    if (open_)
        engine_->play();
}

bool VideoWindow::running() {
    return open_ && engine_->running();
}

} // namespace videoplayer::dialogs
