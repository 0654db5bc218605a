/*
 * Shows plain text in one colour over whatever lies behind it, and turns a left-button release
 * inside its own rectangle into clicked().
 */
#include "launcher/screens/choice_label.h"

#include <QMouseEvent>

namespace launcher::screens {

ChoiceLabel::ChoiceLabel(QWidget* parent, QRect geometry, QColor colour, const QFont& font) : QLabel(parent) {
    setGeometry(geometry);
    setFont(font);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, colour);
    setPalette(shades);
}

void ChoiceLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release after the pointer was dragged off the label gives no click, so a press can still
    // be taken back.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace launcher::screens
