#include "videoplayer/dialogs/player_dialog.h"

#include "videoplayer/dialogs/program_icon.h"
#include "videoplayer/platform/window_system.h"

#include <QKeyEvent>

namespace videoplayer::dialogs {

namespace {
constexpr int kPollMs = 500;
// The caption until a video window holds the file.
const QString kBareCaption = QStringLiteral("Reelix");
} // namespace

PlayerDialog::PlayerDialog(int factor, const QString& file, platform::EngineFactory factory)
    : factor_(factor), file_(file), icon_(programIcon()), factory_(std::move(factory)) {
    setWindowTitle(kBareCaption);
    setWindowIcon(icon_);
    // Shown before exec() (see createVideo()), so modal from the start.
    setWindowModality(Qt::ApplicationModal);
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

bool PlayerDialog::createVideo(const platform::EngineSettings& settings) {
    auto video =
        std::make_unique<VideoWindow>(this, file_, [this](QSize native) { return videoGeometry(native); });
    fitToVideo(video->size());
    // Shown, and known to the display, before the engine starts: its output then draws into a
    // window that is already on the screen, and the first picture appears as it is drawn.
    // The output must not see the map of its window happen, or it takes that for its own
    // window's and never maps that one (see the engine).
    setWindowTitle(file_);
    show();
    platform::settleWindowSystem();
    if (!video->start(factory_, settings)) {
        setWindowTitle(kBareCaption);
        return false;
    }
    video_ = video.release();
    opened_ = video_->isOpen();
    return true;
}

void PlayerDialog::startPlaying() {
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
