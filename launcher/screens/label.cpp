#include "launcher/screens/label.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace launcher::screens {

namespace {

// Labels take an ampersand as a mnemonic prefix, as Windows labels do: the ampersand is
// hidden and the next character underlined; two show one. No shortcut comes with it.
class MnemonicLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextShowMnemonic;
        style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(),
                              foregroundRole());
    }
};

} // namespace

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
    auto* label = new MnemonicLabel(text, parent);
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
