#pragma once

#include "demobrowser/core/layout.h"

#include <QFont>
#include <QRect>
#include <QWidget>

namespace demobrowser::dialogs {

// The base units of `font` as the system derives them for dialog templates.
core::DialogUnits dialogUnitsOf(const QFont& font);

// A template rectangle in dialog units, in pixels.
QRect pixelRect(const core::DialogUnits& units, int x, int y, int width, int height);

// Places `widget` at a template rectangle.
void placeAt(QWidget* widget, const core::DialogUnits& units, int x, int y, int width, int height);

} // namespace demobrowser::dialogs
