/*
 * The position advances on every step even when painting is skipped, so the next repaint shows the
 * latest value.
 */
#include "launcher/core/feedback.h"

namespace launcher::core {

void ProgressStepper::step() {
    if (testHook)
        testHook();
    ui_.setProgress((ui_.progress() + 10) % 100);
    auto now = std::chrono::steady_clock::now();
    if (now - lastPaint_ >= kPaintInterval) {
        lastPaint_ = now;
        ui_.repaint();
    }
}

} // namespace launcher::core
