#include "launcher/screens/status_feedback.h"

#include "common/cp1252.h"
#include "launcher/screens/label.h"
#include "launcher/screens/launcher_context.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace launcher::screens {

StatusControls makeStatusControls(QWidget* screen, QPoint origin) {
    makeLabel(screen, {origin.x(), origin.y(), 40, 16}, "Status:", Qt::cyan, sansFont(14));
    QLabel* status = makeLabel(screen, {origin.x() + 48, origin.y(), 201, 17}, "Ready", Qt::red, sansFont(15),
                               LabelSize::Fixed);
    auto* bar = new QProgressBar(screen);
    bar->setGeometry(origin.x(), origin.y() + 24, 257, 15);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return {status, bar};
}

// The application's event filter while an operation runs.
class StatusFeedback::StopGate : public QObject {
  public:
    bool stopRequested = false;
    std::vector<QPointer<QWindow>> closesAsked;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            // Only the window system's close reaches a window's widget as spontaneous (its
            // QWindow sees every close so): a tooltip or a popup that Qt closes is no request.
            if (!event->spontaneous() || !watched->isWidgetType() ||
                !static_cast<QWidget*>(watched)->isWindow())
                return false;
            QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
            if (!window)
                return false;
            stopRequested = true;
            if (std::find(closesAsked.begin(), closesAsked.end(), window) == closesAsked.end())
                closesAsked.emplace_back(window);
            event->ignore();
            return true;
        }
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                stopRequested = true;
            return true;
        default:
            return event->isInputEvent();
        }
    }
};

StatusFeedback::StatusFeedback(QWidget* screen, LauncherContext& context, QLabel* status, QProgressBar* bar)
    : screen_(screen), context_(context), status_(status), bar_(bar) {}

StatusFeedback::~StatusFeedback() = default;

StatusFeedback::Work::Work(StatusFeedback& feedback) : feedback_(feedback) {
    if (feedback_.workDepth_++ > 0)
        return;
    feedback_.gate_ = std::make_unique<StopGate>();
    QCoreApplication::instance()->installEventFilter(feedback_.gate_.get());
}

StatusFeedback::Work::~Work() {
    if (--feedback_.workDepth_ > 0)
        return;
    std::unique_ptr<StopGate> gate = std::move(feedback_.gate_);
    QCoreApplication::instance()->removeEventFilter(gate.get());
    // Closed from the event loop, once the handler that ran the operation has returned:
    // the close may delete the screen.
    for (const QPointer<QWindow>& window : gate->closesAsked)
        if (window)
            QMetaObject::invokeMethod(
                window, [window] { window->close(); }, Qt::QueuedConnection);
}

bool StatusFeedback::stopRequested() const {
    return gate_ && gate_->stopRequested;
}

void StatusFeedback::setStatus(const std::string& text) {
    status_->setText(common::fromCp1252(text));
}

// Cheap: the bar only schedules its painting.
void StatusFeedback::setProgress(int position) {
    position_ = position;
    bar_->setValue(position);
}

void StatusFeedback::repaint() {
    screen_->update();
    // In a Work scope the gate drops the input that Esc and the close do not need.
    QCoreApplication::processEvents(gate_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void StatusFeedback::playCue(const std::string& name) {
    context_.playCue(name);
}

} // namespace launcher::screens
