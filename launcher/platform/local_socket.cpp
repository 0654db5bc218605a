/*
 * Passes a short message between processes over a Unix stream socket. The sender connects, sends
 * and closes at once; the listener binds its path, offers its descriptor for watching, and takes
 * one connection per acceptMessage() call. Descriptor owns a socket while a step can still fail,
 * so an early return closes it.
 */
#include "launcher/platform/local_socket.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace launcher::platform {
namespace {

// A peer that connected sends at once; one that does not is not waited for long.
constexpr int kMessageWaitMs = 200;

// sun_path must hold the path and its final zero: with the 108 bytes Linux gives it, 107
// characters fit and 108 end in ENAMETOOLONG.
bool makeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

} // namespace

Delivery sendToLocalSocket(const std::string& path, std::string_view message) {
    sockaddr_un address;
    if (!makeAddress(path, address))
        return Delivery::NoListener;
    // Non-blocking, so a full queue makes connect fail with EAGAIN instead of holding the sender
    // up.
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return Delivery::NoListener;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A full queue still means a listener is there.
        return errno == EAGAIN ? Delivery::Delivered : Delivery::NoListener;
    }
    (void)::send(socket.get(), message.data(), message.size(), MSG_NOSIGNAL);
    return Delivery::Delivered;
}

LocalListener::~LocalListener() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
}

bool LocalListener::listen(const std::string& path) {
    sockaddr_un address;
    if (!makeAddress(path, address))
        return false;
    // Non-blocking, so accept4 fails at once when no connection waits, which ends a loop over
    // acceptMessage().
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    ::unlink(path.c_str());
    // Made reachable by its user only from the start: no moment with wider rights.
    const mode_t previous = ::umask(0077);
    const int bound = ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(socket.get(), 8) != 0)
        return false;
    fd_ = socket.release();
    path_ = path;
    return true;
}

bool LocalListener::acceptMessage(std::string& message) {
    if (fd_ < 0)
        return false;
    Descriptor peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (peer.get() < 0)
        return false;
    message.clear();
    pollfd ready{peer.get(), POLLIN, 0};
    // The accepted socket itself blocks, as accept4 does not carry over the listener's
    // non-blocking mode; the poll bounds the wait.
    if (::poll(&ready, 1, kMessageWaitMs) > 0) {
        char buffer[64];
        const ssize_t n = ::recv(peer.get(), buffer, sizeof buffer, 0);
        if (n > 0)
            message.assign(buffer, std::size_t(n));
    }
    // True even when the peer sent nothing: message is then empty, and another connection may
    // still wait.
    return true;
}

} // namespace launcher::platform
