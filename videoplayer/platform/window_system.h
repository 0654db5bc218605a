#pragma once

namespace videoplayer::platform {

// Returns once the display has carried out every request made so far (a window's map, say),
// so that another connection to it sees their outcome and not their events. Does nothing off X11.
void settleWindowSystem();

} // namespace videoplayer::platform
