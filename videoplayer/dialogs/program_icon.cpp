/*
 * Paints a small round picture with QPainter at four pixel sizes and gathers them in one QIcon.
 * Every length is a fraction of the size, so the proportions hold at each. QPixmap needs the
 * application object to exist first.
 */
#include "videoplayer/dialogs/program_icon.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace videoplayer::dialogs {
namespace {

QPixmap reel(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    painter.setPen(QPen(QColor(20, 20, 20), s / 24));
    painter.setBrush(QColor(60, 90, 160));
    painter.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    // Five holes around the hub.
    painter.setBrush(QColor(235, 235, 235));
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, since y grows downwards: at size 64 the first hole is centred at (32,
        // 14.08).
        const double angle = 2 * std::numbers::pi * i / 5 - std::numbers::pi / 2;
        const QPointF centre(s / 2 + std::cos(angle) * s * 0.28, s / 2 + std::sin(angle) * s * 0.28);
        painter.drawEllipse(centre, s * 0.11, s * 0.11);
    }
    painter.setBrush(QColor(220, 60, 40));
    painter.drawEllipse(QPointF(s / 2, s / 2), s * 0.08, s * 0.08);
    return pixmap;
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(reel(size));
    return icon;
}

} // namespace videoplayer::dialogs
