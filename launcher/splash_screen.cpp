/*
 * Puts up the loading window and, at each showing, centres it, turns the cursor into the hourglass
 * and picks a fresh tip. The constructor gives the tip label only placeholder text, which FormShow
 * replaces. The flag hourglass_ ties one override of the cursor to one restore, whichever comes
 * first, hiding or destruction.
 */
#include "launcher/splash_screen.h"

#include "common/cp1252.h"
#include "launcher/application.h"
#include "launcher/core/tips.h"
#include "launcher/label.h"

#include <QApplication>
#include <QLabel>

namespace launcher {

TfSplash::TfSplash() : Screen(nullptr, {420, 160}) {
    setObjectName("fSplash");
    setWindowTitle("fSplash");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    makeLabel(this, {10, 140, 182, 16}, QString::fromUtf8("\u00A9 Corvantis Software, all rights reserved"),
              Qt::yellow, sansFont(13));
    makeLabel(this, {234, 5, 126, 16}, "Quake Tip of the Day", Qt::red, sansFont(13));
    lTip = makeLabel(this, {232, 24, 185, 129}, "lTip", Qt::white, sansFont(11), LabelSize::Fixed);
    lTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeLabel(this, {26, 123, 160, 18}, "Please Wait, loading ...", Qt::cyan, sansFont(16));
    Application::guarded([this] { background = loadPicture("images\\fsplash.bmp"); });
}

TfSplash::~TfSplash() {
    // When the base destructors hide the window, this class's hideEvent is no longer reached, so
    // the cursor is given back here.
    restoreCursor();
}

void TfSplash::showEvent(QShowEvent* event) {
    centreOnScreen();
    Screen::showEvent(event);
    Application::guarded([this] { FormShow(); });
}

void TfSplash::FormShow() {
    // Qt stacks override cursors: a second override without a restore between would leave the
    // hourglass on.
    if (!hourglass_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        hourglass_ = true;
    }
    core::RandomizeFromClock();
    double r = core::RandomFraction();
    lTip->setText(common::fromCp1252(core::ChooseTip(r)));
}

void TfSplash::hideEvent(QHideEvent* event) {
    restoreCursor();
    Screen::hideEvent(event);
}

void TfSplash::restoreCursor() {
    if (hourglass_) {
        QApplication::restoreOverrideCursor();
        hourglass_ = false;
    }
}

} // namespace launcher
