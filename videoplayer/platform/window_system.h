#pragma once

struct xcb_connection_t;

namespace videoplayer::platform {

// Returns once the display has carried out every request sent on `connection` so far.
void waitForDisplay(xcb_connection_t* connection);

// Returns once the display has carried out every request made so far (a window's map, say),
// so that another connection to it sees their outcome and not their events. Does nothing off X11.
void settleWindowSystem();

} // namespace videoplayer::platform
