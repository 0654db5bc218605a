#include "demobrowser/dialogs/row_painter.h"

#include "demobrowser/dialogs/look.h"

#include <QFontMetrics>

namespace demobrowser::dialogs {
namespace {

constexpr int kIconCell = 16;

// The icon's colour image alone: what the mask would hide shows black.
QImage withoutMask(const QImage& icon) {
    QImage image = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QPainter p(&opaque);
    p.drawImage(0, 0, image);
    return opaque;
}

// The text lengthened with spaces until it is at least as wide as the row.
QString padded(const QString& text, const QFontMetrics& metrics, int rowWidth) {
    QString out = text;
    int measured = 0;
    bool first = true;
    while (measured < rowWidth) {
        const int next = metrics.horizontalAdvance(out);
        out += QLatin1Char(' ');
        // A font whose space has no width would never get there.
        if (!first && next <= measured)
            break;
        first = false;
        measured = next;
    }
    return out;
}

} // namespace

void paintDemoRow(QPainter& painter, const QRect& row, const QImage& icon, const QString& text, bool selected,
                  const QFont& font) {
    painter.save();
    painter.setClipRect(row);
    painter.fillRect(row, kPanelGrey);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QColor back = selected ? kSelectedBack : kPanelGrey;
    const QColor fore = selected ? kSelectedText : kRowText;

    if (!icon.isNull()) {
        const QRect cell(row.left(), row.top(), kIconCell, kListFontHeight - 1);
        painter.drawImage(cell, selected ? withoutMask(icon) : icon);
    }

    const QString line = padded(text, metrics, row.width());
    const QRect band(row.left() + kIconCell, row.top(), metrics.horizontalAdvance(line), kListFontHeight);
    painter.fillRect(band, back);
    painter.setPen(fore);
    painter.drawText(band.left(), band.top() + metrics.ascent(), line);
    painter.restore();
}

} // namespace demobrowser::dialogs
