/*
 * Gives a demo folder a place on disk, copying it out of the medium when it has no local path.
 * demoFolderOnDisk lists the demo's whole tree first, and that one listing serves for the check of
 * an existing copy, the work to do, the progress total and the marker's text. A new copy is filled
 * in a temporary folder, renamed into place and only then given its marker, while the old marker
 * is removed before anything else changes. That order must be kept, since the marker is what lets
 * a later call reuse the copy. Failures are thrown as DemoCopyError, and the temporary folder is
 * removed while the error passes through.
 */
#include "demobrowser/core/demo_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace medium = common::medium;

namespace demobrowser::core {
namespace {

// A medium's name may only become one part of a path below the copy.
bool safeName(std::string_view name) {
    // A NUL would cut the path short where it is handed to the system as a C string. A backslash
    // is let through, being an ordinary character in a Linux file name.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// "demos/foo" gives "foo", and a name without a slash is returned whole. A path ending in "/"
// gives an empty name, which safeName refuses.
std::string lastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Names the image by where it is, its size and its time, so that a changed image gets
// copies of its own.
std::string imageKey(const medium::Medium& medium) {
    std::error_code ec;
    const fs::path image = fs::absolute(medium.origin(), ec);
    std::string identity = image.string();
    // A size or time that cannot be read is left out of the identity, and the key is then made
    // from what remains.
    if (const auto size = fs::file_size(image, ec); !ec)
        identity += '\n' + std::to_string(size);
    if (const auto time = fs::last_write_time(image, ec); !ec)
        identity += '\n' + std::to_string(time.time_since_epoch().count());
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : identity)
        hash = (hash ^ c) * 1099511628211ull;
    std::string name = image.filename().string();
    // The image's name is there for people to read, while the hash tells images apart, so a name
    // that is unfit or would be hidden can be replaced by a fixed word.
    if (!safeName(name) || name.front() == '.')
        name = "image";
    // Sixteen hex digits for the 64-bit hash and the closing NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name + "-" + hex;
}

struct FileToCopy {
    std::string mediumPath;
    fs::path relative; // below the demo's copy
    // The size the listing gave. copyFile reads exactly this many bytes, and isWhole expects it on
    // disk.
    std::uint64_t size = 0;
};

struct Tree {
    std::vector<fs::path> folders; // parents before their children
    std::vector<FileToCopy> files;
    std::uint64_t bytes = 0;
};

// A demo is a few levels deep; a deeper tree is an image whose folders loop.
constexpr int kDeepestFolder = 32;

void collect(const medium::Medium& medium, const std::string& path, const fs::path& relative, int depth,
             Tree& tree) {
    // The demo folder itself is depth 0, so 32 levels below it are accepted and the 33rd throws.
    // Nothing has been written to disk by then.
    if (depth > kDeepestFolder)
        throw DemoCopyError(medium.origin().string() + ": " + path + " lies too deep to be a demo's");
    for (const medium::Entry& e : medium.list(path)) {
        // A folder skipped here takes all it holds with it. Skipped entries are not in the
        // manifest either, so a copy without them still counts as whole.
        if (!safeName(e.name))
            continue;
        const std::string child = medium::joinMediumPath(path, e.name);
        if (e.kind == medium::EntryKind::folder) {
            tree.folders.push_back(relative / e.name);
            collect(medium, child, relative / e.name, depth + 1, tree);
        } else {
            tree.files.push_back({child, relative / e.name, e.size});
            tree.bytes += e.size;
        }
    }
}

// What the marker holds: every file with its size, one a line.
std::string manifestOf(const Tree& tree) {
    // A 12-byte file "run" in "bin" gives the line "12 bin/run". The lines keep the order of the
    // listing, and isWhole compares the text as a whole, so the order matters too.
    std::string text;
    for (const FileToCopy& f : tree.files)
        text += std::to_string(f.size) + ' ' + f.relative.string() + '\n';
    return text;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// Compares names and sizes, not contents. Files added to the copy later do not matter, but a
// copied file whose size has changed makes the demo be copied again. The marker must exist as a
// regular file in its own right, because readText gives the same empty text for a missing marker
// as for a demo without files.
bool isWhole(const fs::path& copy, const fs::path& marker, const Tree& tree) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(marker, ec)) || readText(marker) != manifestOf(tree))
        return false;
    for (const FileToCopy& f : tree.files) {
        const fs::path file = copy / f.relative;
        if (!fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) != f.size || ec)
            return false;
    }
    return true;
}

// Owns one descriptor and closes it on every way out, ignoring the result. Where that result
// matters, release() hands the descriptor over first, so that it is not closed twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::string systemError(const fs::path& file, int error) {
    return "cannot write " + file.string() + ": " + std::strerror(error);
}

void writeAll(int fd, const char* data, std::size_t size, const fs::path& file) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is made again.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw DemoCopyError(systemError(file, errno));
        data += n;
        size -= std::size_t(n);
    }
}

// Copies one file to `target`, which must not exist yet: with O_EXCL a second entry of the same
// name fails instead of overwriting the first. `done` runs on across all files of the demo. An
// empty file is created without any read or progress call.
void copyFile(const medium::Medium& medium, const FileToCopy& file, const fs::path& target,
              std::uint64_t& done, std::uint64_t total, const CopyProgress& progress) {
    // Executable for all: the medium keeps no modes, and a demo's commands must start.
    Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755));
    if (out.get() < 0)
        throw DemoCopyError(systemError(target, errno));
    try {
        const std::unique_ptr<medium::FileReader> in = medium.open(file.mediumPath);
        std::array<std::byte, 256 * 1024> buffer;
        std::uint64_t copied = 0;
        while (copied < file.size) {
            // Never asks for more than the listed size: 600000 bytes are read as 262144, 262144
            // and 75712 when each read is filled.
            const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer.size(), file.size - copied));
            const std::size_t n = in->read(std::span(buffer).first(want));
            // Thrown as a MediumError so that the handler below adds the file and the image to the
            // message. Errors from writeAll are of another type and pass that handler unchanged.
            if (n == 0)
                throw medium::MediumError("ends before its " + std::to_string(file.size) + " bytes");
            writeAll(out.get(), reinterpret_cast<const char*>(buffer.data()), n, target);
            copied += n;
            done += n;
            if (progress)
                progress(done, total);
        }
    } catch (const medium::MediumError& e) {
        throw DemoCopyError("cannot read " + file.mediumPath + " in " + medium.origin().string() + ": " +
                            e.what());
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // copy.
    if (::close(out.release()) != 0)
        throw DemoCopyError(systemError(target, errno));
}

// Writes `text` to `file` through a sibling renamed over it, so that it is there whole or not at all.
void writeMarker(const fs::path& file, const std::string& text) {
    const fs::path partial = file.string() + ".partial";
    std::error_code ignored;
    // A stopped run may have left this file behind, and O_EXCL would then refuse to create it.
    fs::remove(partial, ignored);
    {
        Fd out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.get() < 0)
            throw DemoCopyError(systemError(partial, errno));
        writeAll(out.get(), text.data(), text.size(), partial);
        // The bytes are forced to disk before the rename, so that the final name does not come to
        // stand for a text not yet stored.
        if (::fsync(out.get()) != 0 || ::close(out.release()) != 0)
            throw DemoCopyError(systemError(partial, errno));
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (ec)
        throw DemoCopyError(systemError(file, ec.value()));
}

// Removes the hidden sibling the copy is made in unless it was renamed into place.
class PartialFolder {
  public:
    explicit PartialFolder(fs::path path) : path_(std::move(path)) {}
    ~PartialFolder() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;
    const fs::path& path() const { return path_; }
    // Called once the folder has its final name; with the path empty, the destructor has nothing
    // to remove.
    void keep() { path_.clear(); }

  private:
    fs::path path_;
};

} // namespace

fs::path demoCacheRoot(const std::optional<std::string>& xdgCacheHome,
                       const std::optional<std::string>& home) {
    // An empty XDG_CACHE_HOME is not absolute either, so it too falls through to HOME.
    if (xdgCacheHome && fs::path(*xdgCacheHome).is_absolute())
        return fs::path(*xdgCacheHome) / "vantrel";
    if (home && !home->empty())
        return fs::path(*home) / ".cache" / "vantrel";
    return {};
}

fs::path demoCopyFolder(const medium::Medium& medium, std::string_view folder, const fs::path& cacheRoot) {
    return cacheRoot / imageKey(medium) / "demos" / lastPart(folder);
}

fs::path demoFolderOnDisk(const medium::Medium& medium, std::string_view folder, const fs::path& cacheRoot,
                          const CopyProgress& progress) {
    if (std::optional<fs::path> local = medium.localPath(folder))
        return *local;
    const std::string name = lastPart(folder);
    if (!safeName(name))
        throw DemoCopyError("the demo folder name '" + name + "' cannot be copied");
    if (cacheRoot.empty())
        throw DemoCopyError("no folder to copy the demo to: neither XDG_CACHE_HOME nor HOME is set");
    const fs::path copy = demoCopyFolder(medium, folder, cacheRoot);
    // Markers stand beside the copies, not inside them: "demos/foo" has its marker at "whole/foo"
    // under the same image's folder, so no file of a demo can collide with it.
    const fs::path marker = copy.parent_path().parent_path() / "whole" / name;

    Tree tree;
    try {
        collect(medium, std::string(folder), {}, 0, tree);
    } catch (const medium::MediumError& e) {
        throw DemoCopyError(std::string("cannot list the demo: ") + e.what());
    }
    if (isWhole(copy, marker, tree))
        return copy;

    std::error_code ec;
    // The marker goes first: whatever happens next, the old copy is never taken for whole.
    fs::remove(marker, ec);
    // Errors are not looked at here: if the folder is missing, mkdtemp below fails and reports it,
    // and a missing marker folder shows up in writeMarker.
    fs::create_directories(copy.parent_path(), ec);
    fs::create_directories(marker.parent_path(), ec);
    // The temporary folder shares its parent with the copy, so the rename stays within one file
    // system. mkdtemp replaces the X's in `pattern` with a unique ending, which keeps two runs
    // apart.
    std::string pattern = (copy.parent_path() / ("." + name + ".XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw DemoCopyError("cannot make a folder in " + copy.parent_path().string() + ": " +
                            std::strerror(errno));
    PartialFolder partial(pattern);
    // mkdir makes one level only and relies on parents standing before their children in the list.
    for (const fs::path& f : tree.folders)
        if (::mkdir((partial.path() / f).c_str(), 0755) != 0)
            throw DemoCopyError("cannot make the folder " + (partial.path() / f).string() + ": " +
                                std::strerror(errno));
    std::uint64_t done = 0;
    if (progress)
        progress(0, tree.bytes);
    for (const FileToCopy& f : tree.files)
        copyFile(medium, f, partial.path() / f.relative, done, tree.bytes, progress);

    // A rename cannot replace a folder that still holds files, so the old copy goes first. If it
    // cannot be removed, the rename fails and its error is the one reported.
    fs::remove_all(copy, ec);
    fs::rename(partial.path(), copy, ec);
    if (ec)
        throw DemoCopyError("cannot put the copy in place at " + copy.string() + ": " + ec.message());
    // From here the copy stays even if the marker cannot be written; without a marker, the next
    // call makes it again.
    partial.keep();
    writeMarker(marker, manifestOf(tree));
    return copy;
}

} // namespace demobrowser::core
