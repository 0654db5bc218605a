/*
 * Builds a small fixed-size window with one framed, centred message and no controls to act on.
 */
#include "demobrowser/dialogs/scan_notice_dialog.h"

#include "demobrowser/dialogs/dialog_units.h"
#include "demobrowser/dialogs/look.h"

#include <QGroupBox>
#include <QLabel>

namespace demobrowser::dialogs {

ScanNoticeDialog::ScanNoticeDialog() {
    setWindowTitle("Corvantis Demos");
    // CustomizeWindowHint drops the default window hints, so the title bar is asked for without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(dialogFont());
    const core::DialogUnits units = dialogUnitsOf(font());
    setFixedSize(pixelRect(units, 0, 0, 162, 50).size());
    placeAt(new QGroupBox(this), units, 5, 0, 150, 45);
    auto* text = new QLabel("Corvantis Demos is currently collecting demos names.", this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    placeAt(text, units, 10, 15, 140, 25);
}

} // namespace demobrowser::dialogs
