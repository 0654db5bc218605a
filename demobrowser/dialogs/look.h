#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>

namespace demobrowser::dialogs {

// Colours of the demo list.
inline const QColor kPanelGrey(230, 230, 230);
inline const QColor kRowText(50, 50, 50);
inline const QColor kSelectedText(200, 200, 200);
inline const QColor kSelectedBack(0, 0, 0);

// The list's row height: its font's cell height.
inline constexpr int kListFontHeight = 16;
inline constexpr int kDetailFontHeight = 14;

// 8-point sans serif of the dialogs, the list's sans serif and the detail pane's
// fixed-pitch font, each sized so that a character cell is the given height.
QFont dialogFont();
QFont listFont();
QFont detailFont();

// The program's own icon and the About box's logo, drawn here rather than shipped.
QPixmap programIcon(int size);
QImage aboutLogo();

} // namespace demobrowser::dialogs
