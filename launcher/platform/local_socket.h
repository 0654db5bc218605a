#pragma once

#include <string>
#include <string_view>

namespace launcher::platform {

// What a message sent to a local socket met.
enum class Delivery { Delivered, NoListener };

// Connects to the Unix socket at `path` and sends `message`. NoListener when nothing
// listens there (no file, or a file a crashed copy left).
Delivery sendToLocalSocket(const std::string& path, std::string_view message);

// A Unix socket listening at a path, reachable by its user only. The file goes when the
// listener does.
class LocalListener {
  public:
    LocalListener() = default;
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Replaces whatever file is at `path` (call it only when nothing listens there).
    // False with errno set when the socket cannot be made.
    bool listen(const std::string& path);
    // The descriptor to watch for readiness; -1 when not listening.
    int descriptor() const { return fd_; }
    // Takes one waiting connection and returns the first bytes its peer sent (waiting a
    // moment for them); false when no connection waits.
    bool acceptMessage(std::string& message);

  private:
    int fd_ = -1;
    std::string path_;
};

} // namespace launcher::platform
