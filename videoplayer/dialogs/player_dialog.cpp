#include "videoplayer/dialogs/player_dialog.h"

#include "videoplayer/dialogs/program_icon.h"

#include <QKeyEvent>

namespace videoplayer::dialogs {

namespace {
constexpr int kPollMs = 500;
}

PlayerDialog::PlayerDialog(int factor, const QString& file, platform::EngineFactory factory)
    : factor_(factor), file_(file), icon_(programIcon()), factory_(std::move(factory)) {
    setWindowTitle(QStringLiteral("Reelix"));
    setWindowIcon(icon_);
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

bool PlayerDialog::createVideo(const platform::EngineSettings& settings) {
    video_ = VideoWindow::create(this, file_, factory_, settings,
                                 [this](QSize native) { return videoGeometry(native); });
    opened_ = video_ && video_->isOpen();
    if (video_)
        video_->setGeometry(videoGeometry(video_->nativeSize()));
    return video_ != nullptr;
}

void PlayerDialog::startPlaying() {
    setWindowTitle(file_);
    video_->play();
    timer_.start();
}

void PlayerDialog::poll() {
    if (!video_ || !video_->running())
        done(QDialog::Accepted);
}

void PlayerDialog::done(int result) {
    timer_.stop();
    if (video_) {
        delete video_;
        video_ = nullptr;
        videoClosed();
    }
    QDialog::done(result);
}

void PlayerDialog::keyPressEvent(QKeyEvent* event) {
    // Esc is the dialog's own; Enter ends it too, as a dialog's default button would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace videoplayer::dialogs
