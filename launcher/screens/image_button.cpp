#include "launcher/screens/image_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace launcher::screens {

ImageButton::ImageButton(QWidget* parent, QRect geometry, const QString& hint) : QWidget(parent) {
    setGeometry(geometry);
    setToolTip(hint);
    setAccessibleName(hint);
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void ImageButton::setFaces(QPixmap normal, QPixmap pressed) {
    normal_ = std::move(normal);
    pressed_ = std::move(pressed);
}

void ImageButton::setPicture(QPixmap picture) {
    picture_ = std::move(picture);
    update();
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull())
        painter.drawPixmap(0, 0, picture_);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onPress)
        onPress();
    else
        showPressedFace();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool over = rect().contains(event->position().toPoint());
    // Qt delivers every release to the widget that took the press; only the left
    // button is held by the button, other buttons count only over it.
    if (event->button() != Qt::LeftButton && !over)
        return;
    if (event->button() == Qt::LeftButton && over)
        emit clicked();
    if (onRelease)
        onRelease();
    else
        showNormalFace();
}

} // namespace launcher::screens
