#include "common/file_copy.h"

#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

FileOutcome copyRegularFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                            std::span<char> buffer, std::size_t kernelPiece,
                            const std::function<bool(std::size_t)>& copied, CopyWay way) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return FileOutcome::failure(FileStep::openSource, errno);
    if (!S_ISREG(st.st_mode))
        return FileOutcome::failure(FileStep::notRegular, 0);
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (in.get() < 0)
        return FileOutcome::failure(FileStep::openSource, errno);
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) // replaced since the look
        return FileOutcome::failure(FileStep::notRegular, 0);
    UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        return FileOutcome::failure(FileStep::createDestination, errno);
    bool direct = way == CopyWay::kernelWhereAllowed;
    for (bool first = true;; first = false) {
        ssize_t got;
        if (direct) {
            got = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, kernelPiece, 0);
            // Across file systems, or where the file system has no kernel copy.
            if (got < 0 && first &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                direct = false;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return FileOutcome::failure(FileStep::copy, errno);
        } else {
            got = ::read(in.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return FileOutcome::failure(FileStep::read, errno);
            if (int error = writeAll(out.get(), std::string_view(buffer.data(), size_t(got))))
                return FileOutcome::failure(FileStep::write, error);
        }
        if (!copied(size_t(got)))
            return FileOutcome::failure(FileStep::stopped, 0);
        if (got == 0)
            break;
    }
    if (::close(out.release()) != 0)
        return FileOutcome::failure(FileStep::write, errno);
    return {};
}

FileOutcome copyFromReader(const std::function<std::size_t(std::span<char>)>& read,
                           const std::filesystem::path& destination, std::span<char> buffer,
                           const std::function<bool(std::size_t)>& copied) {
    UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        return FileOutcome::failure(FileStep::createDestination, errno);
    for (;;) {
        const std::size_t got = read(buffer);
        if (int error = writeAll(out.get(), std::string_view(buffer.data(), got)))
            return FileOutcome::failure(FileStep::write, error);
        if (!copied(got))
            return FileOutcome::failure(FileStep::stopped, 0);
        if (got == 0)
            break;
    }
    if (::close(out.release()) != 0)
        return FileOutcome::failure(FileStep::write, errno);
    return {};
}

FileOutcome copyFileRange(int source, std::uint64_t offset, std::uint64_t bytes,
                          const std::filesystem::path& destination, std::span<char> buffer,
                          std::size_t kernelPiece, const std::function<bool(std::size_t)>& copied) {
    UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        return FileOutcome::failure(FileStep::createDestination, errno);
    auto at = static_cast<off_t>(offset);
    bool direct = true;
    for (std::uint64_t left = bytes; left > 0;) {
        ssize_t got;
        if (direct) {
            got = ::copy_file_range(source, &at, out.get(), nullptr,
                                    std::min<std::uint64_t>(left, kernelPiece), 0);
            if (got < 0 && left == bytes &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                direct = false;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return FileOutcome::failure(FileStep::copy, errno);
        } else {
            got = ::pread(source, buffer.data(), std::min<std::uint64_t>(left, buffer.size()), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return FileOutcome::failure(FileStep::read, errno);
            if (int error = writeAll(out.get(), std::string_view(buffer.data(), size_t(got))))
                return FileOutcome::failure(FileStep::write, error);
            at += got;
        }
        if (got == 0)
            return FileOutcome::failure(FileStep::read, EIO);
        left -= static_cast<std::uint64_t>(got);
        if (!copied(size_t(got)))
            return FileOutcome::failure(FileStep::stopped, 0);
    }
    if (!copied(0))
        return FileOutcome::failure(FileStep::stopped, 0);
    if (::close(out.release()) != 0)
        return FileOutcome::failure(FileStep::write, errno);
    return {};
}

} // namespace common
