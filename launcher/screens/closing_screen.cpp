/*
 * Sets the timed picture screen up with the closing picture and its limit of 21 ticks.
 */
#include "launcher/screens/closing_screen.h"

namespace launcher::screens {

ClosingScreen::ClosingScreen(LauncherContext& context)
    : TimedPictureScreen(context, "images\\fdemo.bmp", 21) {
    setObjectName("closingScreen");
    setWindowTitle("fClose");
}

} // namespace launcher::screens
