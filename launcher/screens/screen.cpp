/*
 * Sets up the window and forwards sounds, documents and pictures to the context, which is held by
 * reference and must outlive the screen. A showing settles the position first; painting then draws
 * the `background` a derived class has loaded, or leaves plain black while it is null.
 */
#include "launcher/screens/screen.h"

#include "launcher/screens/image_button.h"
#include "launcher/screens/launcher_context.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace launcher::screens {

Screen::Screen(LauncherContext& context, QWidget* parent, QSize clientSize)
    : QDialog(parent), context_(context) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(clientSize);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setModal(true);
}

void Screen::playCue(std::string_view name) const {
    context_.playCue(name);
}

// The returned function captures `this`, so it must not be called once the screen is gone.
std::function<void()> Screen::afterGunCock(std::function<void()> action) const {
    return [this, action = std::move(action)] {
        playCue("guncock.wav");
        action();
    };
}

void Screen::openDocument(const std::string& dataName) const {
    context_.openDocument(dataName);
}

Picture Screen::loadPicture(std::string_view dataName) const {
    return context_.loadPicture(dataName);
}

void loadFaces(const LauncherContext& context, ImageButton& button, std::string_view normal,
               std::string_view pressed) {
    QPixmap normalFace = context.loadPicture(normal).pixmap();
    button.setFaces(normalFace, context.loadPicture(pressed).pixmap());
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!background.isNull())
        painter.drawPixmap(0, 0, background.pixmap());
}

void Screen::showEvent(QShowEvent* event) {
    // Moved before QDialog sees the event, as QDialog picks its own position for a dialog not yet
    // moved.
    if (placedAtMain())
        placeAtMain();
    QDialog::showEvent(event);
}

void Screen::keyPressEvent(QKeyEvent* event) {
    // Skips QDialog's handler, which would reject the dialog on Esc.
    QWidget::keyPressEvent(event);
}

bool producesCharacter(const QKeyEvent& event) {
    return !event.text().isEmpty();
}

void Screen::placeAtMain() {
    QWidget* main = context_.mainScreen();
    if (main && main != this)
        move(main->pos());
}

void Screen::centreOnScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The geometry includes the monitor's offset. A 420x160 window on a 1920x1080 screen at (0, 0)
    // goes to (959 - 210, 539 - 80) = (749, 459).
    QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace launcher::screens
