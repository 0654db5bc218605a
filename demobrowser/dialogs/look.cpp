/*
 * Supplies the fonts, the icon and the logo that the dialogs share. Fonts are sized by measured
 * height rather than by points, and both pictures are painted at run time, the logo reusing the
 * icon and the dialog font.
 */
#include "demobrowser/dialogs/look.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace demobrowser::dialogs {
namespace {

// The largest pixel size whose character cell fits `cell` pixels.
QFont fontWithCell(const QStringList& families, QFont::StyleHint hint, int cell) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setWeight(QFont::Normal);
    // The measured height is usually more than the pixel size, so the search goes down from the
    // cell: for 16, if sizes 16 and 15 measure 18 and 17 and size 14 measures 16, it stops at 14.
    // If none of them fits, size 5 remains.
    for (int px = cell; px > 4; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() <= cell)
            break;
    }
    return font;
}

} // namespace

QFont dialogFont() {
    return fontWithCell({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}, QFont::SansSerif, 13);
}

QFont listFont() {
    return fontWithCell({"Arial", "Liberation Sans", "DejaVu Sans"}, QFont::SansSerif, kListFontHeight);
}

QFont detailFont() {
    return fontWithCell({"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::TypeWriter,
                        kDetailFontHeight);
}

QPixmap programIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1, 1, size - 2, size - 2);
    // The focal point sits up and left of the centre: for size 32 the centre is 16, 16 and the
    // highlight near 11.7, 11.7.
    QRadialGradient shine(disc.center(), size / 2.0, disc.topLeft() + QPointF(size / 3.0, size / 3.0));
    shine.setColorAt(0, QColor(235, 235, 250));
    shine.setColorAt(0.6, QColor(120, 150, 210));
    shine.setColorAt(1, QColor(40, 50, 110));
    p.setBrush(shine);
    p.setPen(QPen(QColor(20, 20, 60), 1));
    p.drawEllipse(disc);
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(disc.center(), size / 8.0, size / 8.0);
    return pixmap;
}

QImage aboutLogo() {
    QImage logo(200, 150, QImage::Format_RGB32);
    QPainter p(&logo);
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(20, 30, 70));
    sky.setColorAt(1, QColor(120, 40, 30));
    p.fillRect(logo.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred across the logo: (200 - 32) / 2 is 84.
    p.drawPixmap(84, 24, programIcon(32));
    QFont font = dialogFont();
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(240, 220, 160));
    p.drawText(QRect(0, 70, 200, 40), Qt::AlignCenter, "Corvantis");
    return logo;
}

} // namespace demobrowser::dialogs
