#include "common/atomic_replace.h"

#include "common/files.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace common {

FileOutcome replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::string temporary = (file.parent_path() / (file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return FileOutcome::failure(FileStep::createTemporary, errno);
    FileOutcome outcome;
    if (int error = writeAll(fd, bytes))
        outcome = FileOutcome::failure(FileStep::write, error);
    else if (::fsync(fd) != 0)
        outcome = FileOutcome::failure(FileStep::flush, errno);
    if (!outcome.done()) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return outcome;
    }
    if (::close(fd) != 0)
        outcome = FileOutcome::failure(FileStep::close, errno);
    else if (::rename(temporary.c_str(), file.c_str()) != 0)
        outcome = FileOutcome::failure(FileStep::rename, errno);
    if (!outcome.done())
        ::unlink(temporary.c_str());
    return outcome;
}

} // namespace common
