/*
 * Builds a small window of labels over a picture, then at a showing centres it, sets the wait
 * cursor and puts a tip in place of the "lTip" text. Hiding and destruction both end in
 * restoreCursor, where `hourglass_` keeps the override cursor from being restored twice.
 */
#include "launcher/screens/splash_screen.h"

#include "launcher/screens/launcher_context.h"

#include "common/cp1252.h"
#include "launcher/core/documents/tips.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/label.h"

#include <QApplication>
#include <QLabel>

namespace launcher::screens {

SplashScreen::SplashScreen(LauncherContext& context) : Screen(context, nullptr, {420, 160}) {
    setObjectName("splashScreen");
    setWindowTitle("fSplash");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Undoes the modality set by the base constructor, so this window does not block input to the
    // others.
    setModal(false);
    makeLabel(this, {10, 140, 182, 16}, QString::fromUtf8("\u00A9 Corvantis Software, all rights reserved"),
              Qt::yellow, sansFont(13));
    makeLabel(this, {234, 5, 126, 16}, "Quake Tip of the Day", Qt::red, sansFont(13));
    tip_ = makeLabel(this, {232, 24, 185, 129}, "lTip", Qt::white, sansFont(11), LabelSize::Fixed);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeLabel(this, {26, 123, 160, 18}, "Please Wait, loading ...", Qt::cyan, sansFont(16));
    guarded([this] { background = loadPicture("images\\fsplash.bmp"); });
}

SplashScreen::~SplashScreen() {
    // Needed for a splash destroyed while visible: by the time the base destructors run, this
    // class's hideEvent can no longer be reached.
    restoreCursor();
}

void SplashScreen::showEvent(QShowEvent* event) {
    centreOnScreen();
    Screen::showEvent(event);
    guarded([this] { onShow(); });
}

void SplashScreen::onShow() {
    // Qt stacks override cursors, so a second showing without a hide must not push another that
    // the single restore would leave behind.
    if (!hourglass_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        hourglass_ = true;
    }
    core::documents::randomizeFromClock();
    double r = core::documents::randomFraction();
    tip_->setText(common::fromCp1252(core::documents::chooseTip(r, *context().medium)));
}

void SplashScreen::hideEvent(QHideEvent* event) {
    restoreCursor();
    Screen::hideEvent(event);
}

void SplashScreen::restoreCursor() {
    if (hourglass_) {
        QApplication::restoreOverrideCursor();
        hourglass_ = false;
    }
}

} // namespace launcher::screens
