/*
 * Shows the logo above other windows, centring it before the base class handles each show and
 * painting it immediately when its window becomes active.
 */
#include "launcher/logo_screen.h"

#include <QEvent>

namespace launcher {

TfLogo::TfLogo() : TimedPictureScreen("logo.bmp", 6) {
    setObjectName("fLogo");
    setWindowTitle("fLogo");
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void TfLogo::showEvent(QShowEvent* event) {
    centreOnScreen();
    TimedPictureScreen::showEvent(event);
}

bool TfLogo::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        repaint();
    return TimedPictureScreen::event(event);
}

} // namespace launcher
