#include "videoplayer/core/open_failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace videoplayer::core {
namespace {

// The engine says only that it failed; the system says why a file cannot be read.
std::string unreadableReason(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return "it is a folder";
    // Not blocking: a named pipe is answered at once, not waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return {};
}

} // namespace

std::string openFailure(const std::string& file) {
    const std::string unreadable = unreadableReason(file);
    std::string text = "cannot open " + file + ": ";
    text += unreadable.empty() ? "not a video reelix can play" : unreadable;
    std::error_code ec;
    // The player reads no options but --help and --version: "--fast" was taken for a file.
    if (file.starts_with('-') && !std::filesystem::exists(file, ec))
        text += " (try 'reelix --help')";
    return text;
}

} // namespace videoplayer::core
