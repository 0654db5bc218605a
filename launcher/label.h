#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace launcher {

// Fonts by pixel height, as the screens were laid out: the sans face stands in for
// MS Sans Serif and Arial (metric-compatible Liberation Sans), the mono face for Courier New.
QFont sansFont(int pixelHeight, bool bold = false);
QFont monoFont(int pixelHeight);

// A transparent, fixed-size label that shows its text as it is: no word wrap, cut at
// its edges, an ampersand taken as a mnemonic prefix.
QLabel* makeLabel(QWidget* parent, QRect geometry, const QString& text, QColor colour, const QFont& font);

} // namespace launcher
