/*
 * Turns dialog-unit rectangles into pixels for a given font and places widgets by them.
 */
#include "demobrowser/dialogs/dialog_units.h"

#include <QFontMetrics>

namespace demobrowser::dialogs {

core::DialogUnits dialogUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    // The width handed over is the sum for all 52 letters, not the average of one letter.
    return core::dialogUnits(
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), metrics.height());
}

QRect pixelRect(const core::DialogUnits& units, int x, int y, int width, int height) {
    const core::EdgeRect r = core::dialogRectToPixels(units, x, y, width, height);
    return QRect(r.left, r.top, r.width(), r.height());
}

void placeAt(QWidget* widget, const core::DialogUnits& units, int x, int y, int width, int height) {
    widget->setGeometry(pixelRect(units, x, y, width, height));
}

} // namespace demobrowser::dialogs
