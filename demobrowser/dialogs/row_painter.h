#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace demobrowser::dialogs {

// One row of the demo list: panel grey, the icon squeezed into a 16×15 cell at the
// row's top-left, and the name from x + 16 on a band of the row's colour that runs
// to the row's right edge (the name is padded with spaces to cover it). A selected
// row is black with light text, its icon without mask (transparent parts black).
void paintDemoRow(QPainter& painter, const QRect& row, const QImage& icon, const QString& text, bool selected,
                  const QFont& font);

} // namespace demobrowser::dialogs
