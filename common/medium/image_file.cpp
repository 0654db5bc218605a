/*
 * Opens one file of a disc image and reads it at given offsets. Both constructors accept only a
 * regular file and take its size once, from the open descriptor. readAt() uses pread(), which
 * leaves the descriptor's file position alone, so reads do not disturb each other.
 */
#include "common/medium/image_file.h"

#include "common/medium/medium.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace common::medium {
namespace {

std::uint64_t regularSize(int fd, const std::string& name) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw MediumError(name + ": not a regular file");
    return static_cast<std::uint64_t>(info.st_size);
}

} // namespace

ImageFile::ImageFile(const std::filesystem::path& path) : name_(path.string()) {
    // Non-blocking, so that a FIFO named like an image cannot hang the program.
    fd_ = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd_.get() < 0)
        throw MediumError(name_ + ": cannot be opened (" + std::strerror(errno) + ")");
    size_ = regularSize(fd_.get(), name_);
}

ImageFile::ImageFile(UniqueFd fd, std::string name) : fd_(std::move(fd)), name_(std::move(name)) {
    size_ = regularSize(fd_.get(), name_);
}

// pread() may deliver less than asked, so the loop goes on behind what has arrived: after 1000 of
// 2048 bytes at offset 4096 it asks for 1048 at 5096. An empty buffer returns at once.
void ImageFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) const {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n =
            ::pread(fd_.get(), buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0)
            throw MediumError(name_ + ": ends at byte " + std::to_string(offset + done) +
                              " before the data it should hold (truncated image?)");
        // An interrupted call has read nothing and is simply repeated.
        if (errno != EINTR)
            throw MediumError(name_ + ": cannot be read (" + std::strerror(errno) + ")");
    }
}

} // namespace common::medium
