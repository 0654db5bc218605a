#include "launcher/screens/status_feedback.h"

#include "common/cp1252.h"
#include "launcher/screens/label.h"
#include "launcher/screens/launcher_context.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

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

StatusFeedback::StatusFeedback(QWidget* screen, LauncherContext& context, QLabel* status, QProgressBar* bar)
    : screen_(screen), context_(context), status_(status), bar_(bar) {}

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
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusFeedback::playCue(const std::string& name) {
    context_.playCue(name);
}

} // namespace launcher::screens
