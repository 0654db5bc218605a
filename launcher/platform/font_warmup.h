#pragma once

#include <thread>

namespace launcher::platform {

// Loads the system's font configuration on a second core while Qt starts up; Qt's own
// first use of it later finds it loaded. The thread ends by itself.
std::jthread startFontWarmup();

} // namespace launcher::platform
