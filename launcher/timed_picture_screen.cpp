/*
 * Shows a picture for a limited time: a showing restarts the count and the timer, and hiding stops
 * the timer, so no tick reaches a hidden screen.
 */
#include "launcher/timed_picture_screen.h"

#include "launcher/application.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace launcher {

TimedPictureScreen::TimedPictureScreen(const char* picture, int lastTick) : lastTick_(lastTick) {
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TimedPictureScreen::Timer1Timer);
    Application::guarded([&] { background = loadPicture(picture); });
}

void TimedPictureScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    ticks_ = 0;
    Timer1.start();
}

void TimedPictureScreen::hideEvent(QHideEvent* event) {
    Timer1.stop();
    Screen::hideEvent(event);
}

void TimedPictureScreen::Timer1Timer() {
    ++ticks_;
    // With a lastTick of 3 the picture closes about three seconds after it is shown.
    if (ticks_ >= lastTick_)
        close();
}

void TimedPictureScreen::mouseReleaseEvent(QMouseEvent* event) {
    // A button released outside the picture does not close it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
}

void TimedPictureScreen::keyPressEvent(QKeyEvent* event) {
    if (producesCharacter(*event))
        close();
}

} // namespace launcher
