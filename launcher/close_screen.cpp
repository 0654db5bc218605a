/*
 * Sets up the shared timed picture screen with its picture and tick count.
 */
#include "launcher/close_screen.h"

namespace launcher {

TfClose::TfClose() : TimedPictureScreen("images\\fdemo.bmp", 21) {
    setObjectName("fClose");
    setWindowTitle("fClose");
}

} // namespace launcher
