#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Where the X server a DISPLAY value names listens: a local socket (":0", "unix:0")
// or a TCP port ("host:10.0", "tcp/host:0").
struct XDisplayAddress {
    std::string host; // empty for the local socket
    int number = 0;
    bool operator==(const XDisplayAddress&) const = default;
};

// Reads "[tcp/|unix/][host]:N[.S]"; other forms give nothing.
std::optional<XDisplayAddress> parseDisplayName(std::string_view display);

// True when a connection to the X server succeeds. Local servers listen on
// `socketFolder`/XN (and on the same name in the abstract namespace); a file left
// behind by a server that has gone does not count.
bool xServerReachable(const XDisplayAddress& address,
                      const std::filesystem::path& socketFolder = "/tmp/.X11-unix");

// Whether Qt is to run through X: only when the user has not chosen a platform and an
// X server is there. Under Wayland this is XWayland, where Qt can place windows.
// An empty variable counts as not set, as Qt counts it.
bool shouldUseXcb(const std::optional<std::string>& chosenPlatform, const std::optional<std::string>& display,
                  bool (*reachable)(const XDisplayAddress&));

// Sets QT_QPA_PLATFORM=xcb when shouldUseXcb says so; before the Qt application exists.
void chooseQtPlatform();

// Takes back what chooseQtPlatform set once the Qt application has read it, so that the
// programs started from here (an engine, wine, a demo's installer) get the user's own
// environment rather than this program's choice. A platform the user chose stays.
void releaseQtPlatformChoice();

} // namespace common
