#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace launcher::screens {

// Fonts by pixel height, as the screens were laid out: the sans face stands in for
// MS Sans Serif and Arial (metric-compatible Liberation Sans), the mono face for Courier New.
QFont sansFont(int pixelHeight, bool bold = false);
QFont monoFont(int pixelHeight);

enum class LabelSize { Fit, Fixed };

// A transparent label that shows its text without word wrap, an ampersand marking the
// next character as a mnemonic (underlined, the ampersand hidden; "&&" shows one). A fitting label
// grows to its text from its top-left corner; a fixed one cuts the text at its edges.
QLabel* makeLabel(QWidget* parent, QRect geometry, const QString& text, QColor colour, const QFont& font,
                  LabelSize size = LabelSize::Fit);

} // namespace launcher::screens
