#pragma once

#include "common/file_outcome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace common {

enum class CopyWay {
    kernelWhereAllowed, // copy_file_range, falling back to the buffer where the file systems refuse it
    bufferOnly,
};

// Copies the regular file `source` (a link counts as what it points to) to `destination`,
// created or emptied with mode 0644. Only a regular file is read, as openRegularFile opens
// it: a pipe would wait for a writer forever and a device such as /dev/zero never ends. What
// is copied is the size the file has once open: bytes added later are left out; a file that
// ends sooner, or shows no size, is copied to its end. The kernel copies pieces of up to
// `kernelPiece` bytes where it can; otherwise each piece goes through `buffer`. After every
// piece `copied` is told its size, and once with 0 at the end of the source, before the
// destination is closed; it answers false to stop the copy there (the destination keeps
// what was copied).
// Steps: openSource, notRegular, createDestination, copy, read, write (also a failing close),
// stopped.
FileOutcome copyRegularFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                            std::span<char> buffer, std::size_t kernelPiece,
                            const std::function<bool(std::size_t)>& copied,
                            CopyWay way = CopyWay::kernelWhereAllowed);

// Writes what `read` gives (it fills the span it is handed and returns how many bytes, 0 at
// the end) to `destination`, created or emptied with mode 0644, each piece through `buffer`;
// `copied` is told as by copyRegularFile. For a source that is no file on disk, such as a
// disc image. Steps: createDestination, write (also a failing close), stopped. What `read`
// throws passes through, the destination keeping what was written.
FileOutcome copyFromReader(const std::function<std::size_t(std::span<char>)>& read,
                           const std::filesystem::path& destination, std::span<char> buffer,
                           const std::function<bool(std::size_t)>& copied);

// Copies `bytes` bytes of the open file `source` from `offset` (its own position is left
// alone) to `destination`, as copyRegularFile copies a whole file: kernel pieces where it can,
// else through `buffer`, `copied` told of each. A source that ends first fails at step read
// with EIO. Steps: createDestination, copy, read, write (also a failing close), stopped.
FileOutcome copyFileRange(int source, std::uint64_t offset, std::uint64_t bytes,
                          const std::filesystem::path& destination, std::span<char> buffer,
                          std::size_t kernelPiece, const std::function<bool(std::size_t)>& copied);

} // namespace common
