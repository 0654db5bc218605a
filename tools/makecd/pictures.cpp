#include "tools/makecd/pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace makecd::pictures {
namespace {

const QColor kGold(224, 176, 64);
const QColor kStone(40, 34, 30);
const QColor kEdge(96, 80, 64);
const QColor kGlow(160, 24, 16);
// Plain background kept around a screen's own text.
constexpr int kTextMargin = 2;

QFont font(int pixels, bool bold = true) {
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Banded vertical gradient: few colours, so the 8-bit palette stays exact.
void bands(QPainter& p, QRect area, QColor top, QColor bottom, int steps) {
    for (int i = 0; i < steps; ++i) {
        auto mix = [&](int a, int b) { return a + (b - a) * i / (steps - 1); };
        QColor c(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                 mix(top.blue(), bottom.blue()));
        int y0 = area.top() + area.height() * i / steps;
        int y1 = area.top() + area.height() * (i + 1) / steps;
        p.fillRect(QRect(area.left(), y0, area.width(), y1 - y0), c);
    }
}

} // namespace

QImage backdrop(int width, int height, const QString& title, const QString& subtitle,
                std::span<const QRect> textAreas, QRect titleArea) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    bands(p, image.rect(), QColor(8, 4, 4), QColor(56, 16, 8), 16);
    // A text keeps a little of the plain bands around it, so it never touches a line.
    QRegion drawable(image.rect());
    for (const QRect& area : textAreas)
        drawable -= area.adjusted(-kTextMargin, -kTextMargin, kTextMargin, kTextMargin);
    const auto clear = [&](const QRect& shape) {
        return !QRegion(shape).intersects(QRegion(image.rect()) - drawable);
    };
    p.setClipRegion(drawable);
    // A ring of runes: a recognisable frame without any borrowed artwork. The frame
    // opens where a text crosses it; a rune that would meet a text is left out whole.
    p.setPen(QPen(kEdge, 2));
    p.drawRect(6, 6, width - 13, height - 13);
    p.setPen(QPen(kGlow, 1));
    for (int x = 20; x < width - 20; x += 24) {
        if (clear(QRect(x, 12, 17, 9))) {
            p.drawLine(x, 12, x + 8, 20);
            p.drawLine(x + 8, 20, x + 16, 12);
        }
        if (clear(QRect(x, height - 21, 17, 9))) {
            p.drawLine(x, height - 13, x + 8, height - 21);
            p.drawLine(x + 8, height - 21, x + 16, height - 13);
        }
    }
    if (titleArea.isNull())
        titleArea = QRect(0, height / 16, width, height / 5);
    p.setPen(kGold);
    p.setFont(font(height >= 400 ? 48 : 26));
    p.drawText(titleArea, Qt::AlignCenter, title);
    p.setPen(QColor(200, 200, 200));
    p.setFont(font(height >= 400 ? 18 : 12, false));
    p.drawText(QRect(titleArea.left(), titleArea.bottom() + 1, titleArea.width(), 28), Qt::AlignCenter,
               subtitle);
    return image;
}

QImage buttonFace(int width, int height, const QString& label, bool pressed) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    bands(p, image.rect(), pressed ? kGlow : QColor(72, 64, 56), pressed ? QColor(64, 8, 4) : kStone, 6);
    p.setPen(pressed ? QColor(20, 10, 8) : kEdge);
    p.drawRect(0, 0, width - 1, height - 1);
    p.setPen(pressed ? kEdge : QColor(20, 10, 8));
    p.drawLine(1, height - 2, width - 2, height - 2);
    p.drawLine(width - 2, 1, width - 2, height - 2);
    p.setPen(pressed ? QColor(255, 232, 128) : kGold);
    p.setFont(font(height > 40 ? 16 : 13));
    QRect text = image.rect().adjusted(2, 1, -2, -1).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, label);
    return image;
}

QImage arrowStrip(bool right, bool doubled) {
    QImage image(54, 27, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int half = 0; half < 2; ++half) {
        QImage face = buttonFace(27, 27, QString(), half == 1);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(half * 27, 0, face);
        p.setPen(Qt::NoPen);
        p.setBrush(half ? QColor(255, 232, 128) : kGold);
        int heads = doubled ? 2 : 1;
        for (int h = 0; h < heads; ++h) {
            int x0 = half * 27 + (doubled ? 6 + h * 8 : 9);
            QPolygon arrow;
            if (right)
                arrow << QPoint(x0, 7) << QPoint(x0 + 8, 13) << QPoint(x0, 19);
            else
                arrow << QPoint(x0 + 8, 7) << QPoint(x0, 13) << QPoint(x0 + 8, 19);
            p.drawPolygon(arrow);
        }
    }
    return image;
}

} // namespace makecd::pictures
