#include "videoplayer/dialogs/video_window.h"

#include "videoplayer/core/avi_header.h"
#include "videoplayer/core/layout.h"

#include <QFile>

namespace videoplayer::dialogs {

VideoWindow::VideoWindow(QWidget* parent) : QWidget(parent) {
    // The engine needs a window of its own, but the dialog around it must stay a plain widget.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setGeometry(QRect(QPoint(0, 0), core::kEmptyVideoSize));
}

VideoWindow* VideoWindow::create(QWidget* parent, const QString& file, const platform::EngineFactory& factory,
                                 const platform::EngineSettings& settings,
                                 const std::function<QRect(QSize)>& place) {
    auto window = new VideoWindow(parent);
    // Made at the size it will be shown at when the file says so: the engine then scales its
    // first picture once instead of again for a resize.
    if (const auto stated = core::readAviFrameSize(QFile::encodeName(file).toStdString()))
        window->setGeometry(place(*stated));
    window->engine_ = factory(window->winId(), settings);
    if (!window->engine_) {
        delete window;
        return nullptr;
    }
    window->open_ = window->engine_->open(file);
    if (window->open_) {
        window->native_ = window->engine_->nativeSize();
        // The engine covers every pixel: painting black first would only compete with it.
        window->setAutoFillBackground(false);
        window->setAttribute(Qt::WA_OpaquePaintEvent);
        window->setAttribute(Qt::WA_NoSystemBackground);
    }
    return window;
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
