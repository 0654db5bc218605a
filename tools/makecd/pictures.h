#pragma once

#include <QImage>
#include <QString>

// The sample's drawing style: dark stone, gold lettering, a red glow for pressed faces.
// Text is drawn without antialiasing so an 8-bit palette holds every colour exactly.
namespace makecd::pictures {

QImage backdrop(int width, int height, const QString& title, const QString& subtitle);
QImage buttonFace(int width, int height, const QString& label, bool pressed);
// A 54x27 two-state arrow strip: released face left, pressed face right.
QImage arrowStrip(bool right, bool doubled);

} // namespace makecd::pictures
