/*
 * Gives the screens their common window set-up, placement and picture loading. A picture is taken
 * from the active prefetch when that has it, else read from the CD. The prefetch pointer is shared
 * by all screens.
 */
#include "launcher/screen.h"

#include "launcher/image_button.h"
#include "launcher/main_screen.h"
#include "launcher/picture_prefetch.h"
#include "launcher/screens.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <stdexcept>
#include <string>

namespace launcher {

Screen::Screen(QWidget* parent, QSize clientSize) : QDialog(parent) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(clientSize);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setModal(true);
}

namespace {
// Not owned: whoever sets it must set it back to null before the prefetch is destroyed, as
// PrefetchScope::end does.
PicturePrefetch* activePrefetch = nullptr;
}

void Screen::usePrefetch(PicturePrefetch* prefetch) {
    activePrefetch = prefetch;
}

Picture Screen::loadPicture(std::string_view dataName) {
    std::optional<Picture> picture = activePrefetch ? activePrefetch->take(dataName) : std::nullopt;
    if (!picture)
        picture = Picture(readCdPicture(dataName));
    if (picture->isNull())
        throw std::runtime_error("Cannot open file " + std::string(dataName));
    return *picture;
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!background.isNull())
        painter.drawPixmap(0, 0, background.pixmap());
}

void Screen::showEvent(QShowEvent* event) {
    if (placedAtMain())
        placeAtMain();
    QDialog::showEvent(event);
}

void Screen::keyPressEvent(QKeyEvent* event) {
    // Calls QWidget's handler and so skips QDialog's, which would close the screen on Esc.
    QWidget::keyPressEvent(event);
}

void loadFaces(ImageButton& button, std::string_view normal, std::string_view pressed) {
    // A statement of its own, because the order in which two arguments of one call are evaluated
    // is not fixed.
    QPixmap normalFace = Screen::loadPicture(normal).pixmap();
    button.setFaces(normalFace, Screen::loadPicture(pressed).pixmap());
}

bool producesCharacter(const QKeyEvent& event) {
    return !event.text().isEmpty();
}

void Screen::placeAtMain() {
    // fMain is still null while the main screen's own constructor runs.
    if (fMain && fMain != this)
        move(fMain->pos());
}

void Screen::centreOnScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->geometry();
    // On a 1920 by 1080 screen at (0, 0) the centre is (959, 539), so a 640 by 480 window goes to
    // (639, 299).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace launcher
