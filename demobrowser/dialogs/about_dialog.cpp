/*
 * Builds a small box of fixed size with a logo, two sunken text panels and an OK button, placed at
 * template rectangles scaled by the dialog font. The constructor does all the work, and the
 * controls belong to the dialog as their parent.
 */
#include "demobrowser/dialogs/about_dialog.h"

#include "demobrowser/dialogs/dialog_units.h"
#include "demobrowser/dialogs/look.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace demobrowser::dialogs {
namespace {

QLabel* sunkenText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps the label from guessing whether the text is markup, so line breaks stand as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Must come before the units, which are measured from this font.
    setFont(dialogFont());
    const core::DialogUnits units = dialogUnitsOf(font());
    setFixedSize(pixelRect(units, 0, 0, 262, 141).size());

    // Created first, so the controls made after it are stacked above it.
    placeAt(new QGroupBox(this), units, 5, 0, 250, 110);
    auto* logo = new QLabel(this);
    logo->setObjectName("logo");
    logo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    logo->setPixmap(QPixmap::fromImage(aboutLogo()));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeAt(logo, units, 10, 10, 133, 92);
    placeAt(sunkenText("Corvantis Demos", this), units, 155, 10, 95, 10);
    placeAt(
        sunkenText("1997 Corvantis\n\nProgramming\n\tR. Hallam\nGraphics\n\tT. Okafor\n\tM. Lindqvist", this),
        units, 155, 25, 95, 80);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    placeAt(ok, units, 85, 120, 90, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace demobrowser::dialogs
