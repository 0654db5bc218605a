/*
 * Shows the logo picture in a window that stays on top, centred before the base class handles the
 * show, and redraws it immediately on activation instead of queuing a paint.
 */
#include "launcher/screens/logo_screen.h"

#include <QEvent>

namespace launcher::screens {

LogoScreen::LogoScreen(LauncherContext& context) : TimedPictureScreen(context, "logo.bmp", 6) {
    setObjectName("logoScreen");
    setWindowTitle("fLogo");
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void LogoScreen::showEvent(QShowEvent* event) {
    centreOnScreen();
    TimedPictureScreen::showEvent(event);
}

bool LogoScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        repaint();
    return TimedPictureScreen::event(event);
}

} // namespace launcher::screens
