#include "common/file_copy.h"

#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

// Where a copy reads: from `offset` when given (the descriptor's own position untouched),
// else from the descriptor's position; `bytes` when given, else to the end. A source that
// ends before `bytes` fails when they are `exact`, else it ends the copy there.
struct CopySource {
    int fd = -1;
    off_t* offset = nullptr;
    std::optional<std::uint64_t> bytes;
    bool exact = true;
};

// The copy loop of both copies: kernel pieces where allowed, else through the buffer, each
// piece told to `copied`, and 0 once at the end. Closes `out`.
FileOutcome pump(const CopySource& source, UniqueFd out, std::span<char> buffer, std::size_t kernelPiece,
                 const std::function<bool(std::size_t)>& copied, bool direct) {
    std::uint64_t left = source.bytes.value_or(UINT64_MAX);
    for (bool first = true;; first = false) {
        ssize_t got = 0;
        if (left > 0 && direct) {
            got = ::copy_file_range(source.fd, source.offset, out.get(), nullptr,
                                    std::min<std::uint64_t>(left, kernelPiece), 0);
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
        } else if (left > 0) {
            const std::size_t want = std::min<std::uint64_t>(left, buffer.size());
            got = source.offset ? ::pread(source.fd, buffer.data(), want, *source.offset)
                                : ::read(source.fd, buffer.data(), want);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return FileOutcome::failure(FileStep::read, errno);
            if (int error = writeAll(out.get(), std::string_view(buffer.data(), size_t(got))))
                return FileOutcome::failure(FileStep::write, error);
            if (source.offset)
                *source.offset += got;
        }
        if (got == 0 && source.bytes && source.exact && left > 0) // the source ended before its bytes
            return FileOutcome::failure(FileStep::read, EIO);
        left -= static_cast<std::uint64_t>(got);
        if (!copied(size_t(got)))
            return FileOutcome::failure(FileStep::stopped, 0);
        if (got == 0)
            break;
    }
    if (::close(out.release()) != 0)
        return FileOutcome::failure(FileStep::write, errno);
    return {};
}

} // namespace

FileOutcome copyRegularFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                            std::span<char> buffer, std::size_t kernelPiece,
                            const std::function<bool(std::size_t)>& copied, CopyWay way) {
    UniqueFd in;
    struct stat st {};
    if (FileBytes refused = openRegularFile(source, in, st); !refused)
        return refused.failure == ReadFailure::notRegular
                   ? FileOutcome::failure(FileStep::notRegular, 0)
                   : FileOutcome::failure(FileStep::openSource, refused.errorNumber);
    UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        return FileOutcome::failure(FileStep::createDestination, errno);
    // Stopping at the size the file has saves asking for the end (a call per file, which
    // counts in a level of small files). A size of 0 may be no size at all, as in /proc.
    std::optional<std::uint64_t> size;
    if (st.st_size > 0)
        size = std::uint64_t(st.st_size);
    return pump({in.get(), nullptr, size, false}, std::move(out), buffer, kernelPiece, copied,
                way == CopyWay::kernelWhereAllowed);
}

FileOutcome copyFileRange(int source, std::uint64_t offset, std::uint64_t bytes,
                          const std::filesystem::path& destination, std::span<char> buffer,
                          std::size_t kernelPiece, const std::function<bool(std::size_t)>& copied) {
    UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        return FileOutcome::failure(FileStep::createDestination, errno);
    auto at = static_cast<off_t>(offset);
    return pump({source, &at, bytes}, std::move(out), buffer, kernelPiece, copied, true);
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

} // namespace common
