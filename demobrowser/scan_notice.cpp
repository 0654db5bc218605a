/*
 * Lays out a one-message notice in dialog units, so that its size follows the font.
 */
#include "demobrowser/scan_notice.h"

#include "demobrowser/dialog_units.h"
#include "demobrowser/look.h"

#include <QGroupBox>
#include <QLabel>

namespace vantrel::ui {

ScanNoticeDialog::ScanNoticeDialog() {
    setWindowTitle("Corvantis Demos");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(dialogFont());
    // Must follow setFont(): the units are measured from the dialog's current font, and each
    // rectangle below depends on them.
    const core::DialogUnits units = unitsOf(font());
    setFixedSize(dluRect(units, 0, 0, 162, 50).size());
    placeAt(new QGroupBox(this), units, 5, 0, 150, 45);
    auto* text = new QLabel("Corvantis Demos is currently collecting demos names.", this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    placeAt(text, units, 10, 15, 140, 25);
}

} // namespace vantrel::ui
