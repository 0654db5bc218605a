#include "launcher/screens/label.h"

#include <QLabel>

namespace launcher::screens {

QFont sansFont(int pixelHeight, bool bold) {
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont monoFont(int pixelHeight) {
    QFont font("Liberation Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelHeight);
    return font;
}

QLabel* makeLabel(QWidget* parent, QRect geometry, const QString& text, QColor colour, const QFont& font,
                  LabelSize size) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    if (size == LabelSize::Fit)
        label->resize(label->sizeHint().expandedTo(geometry.size()));
    return label;
}

} // namespace launcher::screens
