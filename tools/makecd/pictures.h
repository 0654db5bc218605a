#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <span>

// The sample's drawing style: dark stone, gold lettering, a red glow for pressed faces.
// Text is drawn without antialiasing so an 8-bit palette holds every colour exactly.
namespace makecd::pictures {

// A screen's background: dark bands in a frame with a ring of runes, the title in
// `titleArea` (the upper middle when null) and the subtitle just below it. The screens
// draw texts of their own over the picture at `textAreas`: the frame, the runes and the
// lettering stay clear of them.
QImage backdrop(int width, int height, const QString& title, const QString& subtitle,
                std::span<const QRect> textAreas = {}, QRect titleArea = {});
QImage buttonFace(int width, int height, const QString& label, bool pressed);
// A 54x27 two-state arrow strip: released face left, pressed face right.
QImage arrowStrip(bool right, bool doubled);

} // namespace makecd::pictures
