/*
 * Ties the unit arithmetic to Qt by measuring a font for its base units and turning template
 * rectangles into widget geometry.
 */
#include "demobrowser/dialog_units.h"

#include <QFontMetrics>

namespace vantrel::ui {

core::DialogUnits unitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    return core::dialogUnits(
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), metrics.height());
}

QRect dluRect(const core::DialogUnits& units, int x, int y, int width, int height) {
    const core::WinRect r = core::mapDialogRect(units, x, y, width, height);
    // QRect takes a size where the mapped rectangle has outer edges, hence width() and height().
    return QRect(r.left, r.top, r.width(), r.height());
}

void placeAt(QWidget* widget, const core::DialogUnits& units, int x, int y, int width, int height) {
    widget->setGeometry(dluRect(units, x, y, width, height));
}

} // namespace vantrel::ui
