/*
 * Builds new contents in a mkstemp file in the target's own folder and moves it over the target
 * only after the producer has finished, the data is flushed and the descriptor is closed. The
 * string overload wraps its bytes in a one-call producer, so both forms run through the same
 * steps. A Temporary owns the descriptor and the name meanwhile, so an early return or an
 * exception cleans up through its destructor.
 */
#include "common/atomic_replace.h"

#include "common/files.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace common {
namespace {

// The temporary file from its creation to its rename; gone with this object otherwise.
class Temporary {
  public:
    // path_ is declared before fd_ and so is ready when mkstemp overwrites its X's in place:
    // "a/save.dat" starts as "a/save.dat.XXXXXX". Staying in one folder matters because rename
    // cannot cross file systems.
    explicit Temporary(const std::filesystem::path& file)
        : path_((file.parent_path() / (file.filename().string() + ".XXXXXX")).string()),
          fd_(::mkstemp(path_.data())) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    // Flushes, closes and renames over `file`.
    FileOutcome putInPlace(const std::filesystem::path& file) {
        if (::fsync(fd_) != 0)
            return FileOutcome::failure(FileStep::flush, errno);
        const int closed = ::close(fd_);
        // Cleared before the result is looked at, so the destructor never closes the same number
        // twice, even after a failed close.
        fd_ = -1;
        if (closed != 0)
            return FileOutcome::failure(FileStep::close, errno);
        if (::rename(path_.c_str(), file.c_str()) != 0)
            return FileOutcome::failure(FileStep::rename, errno);
        renamed_ = true;
        return {};
    }

  private:
    std::string path_;
    int fd_;
    bool renamed_ = false;
};

} // namespace

FileOutcome replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    return replaceFileAtomically(file, [bytes](const ByteSink& write) { return write(bytes); });
}

FileOutcome replaceFileAtomically(const std::filesystem::path& file,
                                  const std::function<bool(const ByteSink&)>& produce) {
    Temporary temporary(file);
    if (temporary.fd() < 0)
        return FileOutcome::failure(FileStep::createTemporary, errno);
    int writeError = 0;
    const ByteSink sink = [&](std::string_view bytes) {
        // The first error sticks: later pieces are dropped and the sink keeps answering false.
        if (writeError == 0)
            writeError = writeAll(temporary.fd(), bytes);
        return writeError == 0;
    };
    const bool finished = produce(sink);
    // Asked before `finished`, since a producer that stops because its sink failed also returns
    // false; the caller then gets the write's errno instead of a plain stop.
    if (writeError != 0)
        return FileOutcome::failure(FileStep::write, writeError);
    if (!finished)
        return FileOutcome::failure(FileStep::stopped, 0);
    return temporary.putInPlace(file);
}

} // namespace common
