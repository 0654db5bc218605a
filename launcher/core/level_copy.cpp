#include "launcher/core/level_copy.h"

#include "common/files.h"
#include "common/text.h"
#include "launcher/core/settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace launcher::core {
namespace {

std::string lowerAscii(std::string name) {
    for (char& c : name)
        c = common::asciiLower(c);
    return name;
}

std::string reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// The "File<n>" records of one folder, written in one go when the folder is done (also
// when an error unwinds through it). Opening the store for the flush, not around the
// recursion, keeps a subfolder's records from being overwritten by a stale copy.
class FolderRecords {
  public:
    FolderRecords(const fs::path& file, const std::string& title) : file_(file), title_(title) {}
    FolderRecords(const FolderRecords&) = delete;
    FolderRecords& operator=(const FolderRecords&) = delete;
    ~FolderRecords() {
        try {
            flush();
        } catch (...) {
        }
    }
    void add(unsigned number, std::string path) { values_.emplace_back(number, std::move(path)); }
    void flush() {
        if (values_.empty())
            return;
        SettingsStore store = SettingsStore::open(file_);
        for (const auto& [number, path] : values_)
            store.writeString(title_, "File" + std::to_string(number), path);
        values_.clear();
        store.release();
    }

  private:
    const fs::path& file_;
    const std::string& title_;
    std::vector<std::pair<unsigned, std::string>> values_;
};

} // namespace

LevelCopy::LevelCopy(fs::path settingsFile, std::string title, Feedback& ui)
    : settingsFile_(std::move(settingsFile)), title_(std::move(title)), stepper_(ui),
      buffer_(std::make_unique<char[]>(kBufferSize)) {}

LevelCopy::~LevelCopy() = default;

void LevelCopy::installFiles(const std::string& source, const std::string& destination) {
    stepper_.step();
    std::error_code ec;
    fs::create_directories(destination, ec); // a failure shows up as the files that cannot be created
    FolderRecords records(settingsFile_, title_);
    // Entries by name, so that the numbering is repeatable. Links are copied as the files
    // they point to; a link to a folder is not followed.
    std::vector<common::FolderEntry> entries;
    if (!common::listFolder(source, entries))
        failures_.push_back({source + "/", reason("cannot read the folder", errno)});
    for (const auto& entry : entries) {
        // Engines on Linux open their files by lower-case names; a copied CD may have
        // only upper-case ones (MAPS/KEEP1.BSP).
        std::string from = source + "/" + entry.name, to = destination + "/" + lowerAscii(entry.name);
        if (entry.type == common::EntryType::folder) {
            installFiles(from, to);
        } else {
            std::string failure = copyFile(from, to);
            records.add(++counter_, to);
            if (!failure.empty())
                failures_.push_back({to, std::move(failure)});
        }
        stepper_.step();
    }
    records.flush();
}

// Copies one file through the buffer; the empty text on success, else why it failed.
std::string LevelCopy::copyFile(const std::string& source, const std::string& destination) {
    common::UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return reason("cannot open the source", errno);
    common::UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        return reason("cannot create the file", errno);
    // The bar steps once per 32,000 bytes, as if every byte went through the buffer. Where
    // the file systems allow, the kernel copies larger pieces without a trip through user
    // space (one call per step cost twice the time of cp); otherwise the buffer is used.
    bool direct = true;
    size_t unstepped = 0;
    for (bool first = true;; first = false) {
        ssize_t got;
        if (direct) {
            got = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, kDirectPiece, 0);
            if (got < 0 && first &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                direct = false;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return reason("cannot copy", errno);
        } else {
            got = ::read(in.get(), buffer_.get(), kBufferSize);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return reason("cannot read the source", errno);
            if (int error = common::writeAll(out.get(), std::string_view(buffer_.get(), size_t(got))))
                return reason("cannot write", error);
        }
        unstepped += size_t(got);
        for (; unstepped >= kBufferSize; unstepped -= kBufferSize)
            stepper_.step();
        if (got == 0)
            break;
    }
    if (unstepped > 0)
        stepper_.step();
    if (::close(out.release()) != 0)
        return reason("cannot write", errno);
    return {};
}

} // namespace launcher::core
