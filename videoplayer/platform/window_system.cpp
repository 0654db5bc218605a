#include "videoplayer/platform/window_system.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace videoplayer::platform {

void waitForDisplay(xcb_connection_t* connection) {
    // Any request with a reply sends what is queued and waits for the display to reach it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void settleWindowSystem() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection)
        waitForDisplay(connection);
}

} // namespace videoplayer::platform
