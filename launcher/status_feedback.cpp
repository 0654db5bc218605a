/*
 * Passes the reports of a long operation to the widgets of one screen, and its sound cues to the
 * main screen if there is one.
 */
#include "launcher/status_feedback.h"

#include "common/cp1252.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace launcher {

StatusFeedback::StatusFeedback(QWidget* screen, QLabel* status, QProgressBar* bar)
    : screen_(screen), status_(status), bar_(bar) {}

void StatusFeedback::setStatus(const std::string& text) {
    status_->setText(common::fromCp1252(text));
}

// Cheap: the bar only schedules its painting.
void StatusFeedback::setProgress(int position) {
    // Kept apart from the bar, since QProgressBar ignores a value outside its range.
    position_ = position;
    bar_->setValue(position);
}

void StatusFeedback::repaint() {
    screen_->update();
    // Delivers the scheduled painting now, while the operation still holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusFeedback::playCue(const std::string& name) {
    if (fMain)
        fMain->PlayCue(name);
}

} // namespace launcher
