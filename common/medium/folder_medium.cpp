/*
 * Serves a folder on disk as a medium. resolve() turns a data name into a medium path in the
 * spelling found on disk; entry(), list() and open() append a medium path to root_ as it stands
 * and match no case themselves. open() passes its descriptor to an FdReader, which reads the file
 * front to back and closes it when destroyed. What is absent comes back as nothing from resolve()
 * and entry(), while list() and open() throw MediumError.
 */
#include "common/medium/folder_medium.h"

#include "common/cdpath.h"
#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace common::medium {
namespace {

// Holds to the size measured at opening: bytes added to the file later are not delivered, and a
// file that has shrunk raises an error.
class FdReader final : public FileReader {
  public:
    FdReader(int fd, std::uint64_t size, std::string name) : fd_(fd), size_(size), name_(std::move(name)) {}
    ~FdReader() override { ::close(fd_); }
    FdReader(const FdReader&) = delete;
    FdReader& operator=(const FdReader&) = delete;

    std::uint64_t size() const override { return size_; }

    std::size_t read(std::span<std::byte> buffer) override {
        // Cannot wrap below zero, because each read asks for at most what is left and so done_
        // never passes size_.
        const std::uint64_t left = size_ - done_;
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
        // Covers both the end of the file and an empty buffer, so that a zero from ::read() below
        // can only mean a file cut short.
        if (want == 0)
            return 0;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer.data(), want);
            if (n > 0) {
                done_ += static_cast<std::uint64_t>(n);
                return static_cast<std::size_t>(n);
            }
            if (n == 0)
                throw MediumError(name_ + ": ends before its " + std::to_string(size_) + " bytes");
            if (errno != EINTR)
                throw MediumError(name_ + ": cannot be read (" + std::strerror(errno) + ")");
        }
    }

  private:
    int fd_;
    std::uint64_t size_;
    std::uint64_t done_ = 0;
    std::string name_;
};

// Follows links. Sets `size` for regular files only, so callers start it at 0 for folders.
std::optional<EntryKind> kindOf(const fs::path& path, std::uint64_t& size) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec)
        return std::nullopt;
    if (status.type() == fs::file_type::directory)
        return EntryKind::folder;
    if (status.type() != fs::file_type::regular)
        return std::nullopt;
    const std::uintmax_t bytes = fs::file_size(path, ec);
    // On failure file_size() returns the largest possible value, which must not pass for a size.
    size = ec ? 0 : bytes;
    return EntryKind::file;
}

} // namespace

FolderMedium::FolderMedium(fs::path root) : root_(std::move(root)) {}

// An empty data name has no parts and gives the empty path, which is the root.
std::optional<std::string> FolderMedium::resolve(std::string_view dataName) const {
    const std::optional<std::vector<std::string>> parts = dataNameParts(dataName);
    if (!parts)
        return std::nullopt;
    fs::path at = root_;
    std::string path;
    for (const std::string& part : *parts) {
        fs::path found = findEntryNoCase(at, part);
        if (found.empty())
            return std::nullopt;
        // Takes the name from disk, not from the caller: "data/a.txt" becomes "DATA/A.TXT" where
        // the disk spells it so.
        path = joinMediumPath(path, found.filename().string());
        at = std::move(found);
    }
    return path;
}

std::optional<Entry> FolderMedium::entry(std::string_view path) const {
    const fs::path full = root_ / fs::path(std::string(path));
    std::uint64_t size = 0;
    const std::optional<EntryKind> kind = kindOf(full, size);
    if (!kind)
        return std::nullopt;
    return Entry{path.empty() ? std::string() : full.filename().string(), *kind, size};
}

std::vector<Entry> FolderMedium::list(std::string_view folder) const {
    const fs::path full = root_ / fs::path(std::string(folder));
    std::vector<FolderEntry> names;
    std::error_code ec;
    // An error leaves a type other than directory, so a missing folder ends here too.
    if (fs::status(full, ec).type() != fs::file_type::directory)
        throw MediumError(full.string() + ": not a folder");
    if (!listFolder(full, names))
        throw MediumError(full.string() + ": cannot be read");
    std::vector<Entry> entries;
    for (const FolderEntry& name : names) {
        std::uint64_t size = 0;
        // Leaves out what is neither a folder nor a regular file, such as a socket or a dangling
        // link.
        if (const std::optional<EntryKind> kind = kindOf(full / name.name, size))
            entries.push_back(Entry{name.name, *kind, size});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::unique_ptr<FileReader> FolderMedium::open(std::string_view path) const {
    const fs::path full = root_ / fs::path(std::string(path));
    // Non-blocking, so that a FIFO in place of a file cannot hang the program.
    const int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw MediumError(full.string() + ": cannot be opened (" + std::strerror(errno) + ")");
    struct stat info {};
    // Asks the descriptor, not the path, so that type and size belong to the very file that will
    // be read. No reader owns the descriptor yet, hence the explicit close.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw MediumError(full.string() + ": not a regular file");
    }
    return std::make_unique<FdReader>(fd, static_cast<std::uint64_t>(info.st_size), full.string());
}

// Only joins the paths; the result may name something that does not exist.
std::optional<fs::path> FolderMedium::localPath(std::string_view path) const {
    return root_ / fs::path(std::string(path));
}

} // namespace common::medium
