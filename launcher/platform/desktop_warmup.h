#pragma once

#include <thread>

namespace launcher::platform {

// Once the Qt application exists, makes on a second core what its first window and first
// text would otherwise wait for on the GUI thread: the session bus connection (asked for by
// the accessibility bridge as the first window is made; without a bus, D-Bus first tries to
// start one) and, the font configuration loaded by `fontWarmup`, Qt's list of the system's
// fonts. Join it before the first text.
std::jthread startDesktopWarmup(std::jthread fontWarmup);

} // namespace launcher::platform
