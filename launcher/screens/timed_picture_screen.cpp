/*
 * Runs a timer only between showing and hiding, and closes the screen once the count reaches the
 * limit or the player acts first. A new showing counts from zero again.
 */
#include "launcher/screens/timed_picture_screen.h"

#include "launcher/screens/error_report.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace launcher::screens {

TimedPictureScreen::TimedPictureScreen(LauncherContext& context, const char* picture, int lastTick)
    : Screen(context), lastTick_(lastTick) {
    tickTimer_.setInterval(1000);
    connectGuarded(&tickTimer_, &QTimer::timeout, this, [this] { tick(); });
    guarded([&] { background = loadPicture(picture); });
}

void TimedPictureScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    ticks_ = 0;
    tickTimer_.start();
}

void TimedPictureScreen::hideEvent(QHideEvent* event) {
    tickTimer_.stop();
    Screen::hideEvent(event);
}

void TimedPictureScreen::tick() {
    ++ticks_;
    // With a limit of 3 the third tick closes, about three seconds after the showing; a limit of 0
    // or 1 closes at the first.
    if (ticks_ >= lastTick_)
        close();
}

void TimedPictureScreen::mouseReleaseEvent(QMouseEvent* event) {
    // Qt delivers the release even when the pointer was dragged outside, and such a release is
    // ignored.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
}

void TimedPictureScreen::keyPressEvent(QKeyEvent* event) {
    if (producesCharacter(*event))
        close();
}

} // namespace launcher::screens
