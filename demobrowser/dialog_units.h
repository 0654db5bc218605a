#pragma once

#include "demobrowser/core/layout.h"

#include <QFont>
#include <QRect>
#include <QWidget>

namespace vantrel::ui {

// The base units of `font` as the system derives them for dialog templates.
core::DialogUnits unitsOf(const QFont& font);

// A template rectangle in dialog units, in pixels.
QRect dluRect(const core::DialogUnits& units, int x, int y, int width, int height);

// Places `widget` at a template rectangle.
void placeAt(QWidget* widget, const core::DialogUnits& units, int x, int y, int width, int height);

} // namespace vantrel::ui
