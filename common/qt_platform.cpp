/*
 * Decides whether Qt should run through X and exports the answer as QT_QPA_PLATFORM.
 * chooseQtPlatform hands QT_QPA_PLATFORM and DISPLAY to shouldUseXcb, which parses the display
 * name and then asks for a real connection to that server, over a Unix socket or TCP. A file-level
 * flag remembers whether the variable was set here, so releaseQtPlatformChoice has an effect only
 * after a successful choice, and must wait until Qt has read the variable.
 */
#include "common/qt_platform.h"

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace common {
namespace {

// Display N is tried at port 6000 + N, so "host:10" means port 6010.
constexpr int kFirstTcpPort = 6000;
constexpr int kTcpTimeoutMs = 500;

// Closes the descriptor when it goes.
struct Socket {
    int fd;
    explicit Socket(int domain) : fd(::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
};

bool connectLocal(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0; // the abstract name starts with a NUL byte
    // The extra byte is the leading NUL of an abstract name or the closing NUL of a file path.
    // With the 108 bytes Linux gives sun_path, a file path may have 107 characters.
    if (path.size() + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // An abstract name ends where this length says, not at a NUL, so a counted trailing zero would
    // become part of the name and match no server.
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    Socket socket(AF_UNIX);
    return socket.fd >= 0 && ::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// A connect that gives up after a short wait: a remote display may not answer at all.
bool connectTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool connected = false;
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        Socket socket(a->ai_family);
        // Non-blocking mode must be set before connect, or an unanswering host would hold the call
        // far beyond the poll timeout.
        if (socket.fd < 0 || ::fcntl(socket.fd, F_SETFL, O_NONBLOCK) != 0)
            continue;
        if (::connect(socket.fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd waiting{socket.fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            // A refused connection wakes poll as well, so SO_ERROR has to confirm success. A
            // timeout or an interrupted poll counts as not connected.
            connected = ::poll(&waiting, 1, kTcpTimeoutMs) == 1 &&
                        ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

std::optional<XDisplayAddress> parseDisplayName(std::string_view display) {
    bool local = false;
    if (display.starts_with("unix/")) {
        display.remove_prefix(5);
        local = true;
    } else if (display.starts_with("tcp/")) {
        display.remove_prefix(4);
    }
    const size_t colon = display.rfind(':');
    if (colon == std::string_view::npos || display.substr(0, colon).find(':') != std::string_view::npos)
        return std::nullopt; // no display number, or an IPv6 or DECnet form we do not try
    XDisplayAddress address{std::string(display.substr(0, colon)), 0};
    // An empty host is what sends xServerReachable to the local socket, so a host written after
    // "unix/" is dropped.
    if (address.host == "unix" || local)
        address.host.clear();
    std::string_view number = display.substr(colon + 1);
    // Cuts off the screen: "10.0" becomes "10", and a number without a dot stays whole.
    number = number.substr(0, number.find('.'));
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), address.number);
    // The whole number must be consumed, so "1a" is refused, as are an empty number and one too
    // large for int. from_chars accepts a minus sign, hence the last test.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || address.number < 0)
        return std::nullopt;
    return address;
}

bool xServerReachable(const XDisplayAddress& address, const std::filesystem::path& socketFolder) {
    // Numbers above 59535 would pass the last port; testing before adding also keeps the sum from
    // overflowing.
    if (!address.host.empty())
        return address.number <= 65535 - kFirstTcpPort &&
               connectTcp(address.host, kFirstTcpPort + address.number);
    const std::string path = (socketFolder / ("X" + std::to_string(address.number))).string();
    return connectLocal(path, true) || connectLocal(path, false);
}

bool shouldUseXcb(const std::optional<std::string>& chosenPlatform, const std::optional<std::string>& display,
                  bool (*reachable)(const XDisplayAddress&)) {
    if ((chosenPlatform && !chosenPlatform->empty()) || !display)
        return false;
    const auto address = parseDisplayName(*display);
    return address && reachable(*address);
}

namespace {
bool platformChosenHere = false;
} // namespace

void chooseQtPlatform() {
    const auto reachable = [](const XDisplayAddress& address) { return xServerReachable(address); };
    // The lambda supplies the default socket folder, which a plain function pointer cannot carry.
    // Overwriting is harmless to the user's choice, since only an unset or empty variable gets
    // this far.
    if (shouldUseXcb(environment("QT_QPA_PLATFORM"), environment("DISPLAY"), reachable))
        platformChosenHere = ::setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;
}

void releaseQtPlatformChoice() {
    if (platformChosenHere)
        ::unsetenv("QT_QPA_PLATFORM");
    // Cleared so that a second call leaves alone a value set in the meantime.
    platformChosenHere = false;
}

} // namespace common
