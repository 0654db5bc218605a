#include "launcher/core/install/level_copy.h"

#include "common/file_copy.h"
#include "common/file_status.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/install/medium_path.h"
#include "launcher/core/settings/settings.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

namespace fs = std::filesystem;

namespace launcher::core::install {
namespace {

// The names the entries of one folder get in the copy: each in lower case, unless another
// entry already has that name (then it keeps its own), so no file overwrites another.
template <typename FolderEntries> std::vector<std::string> copiedNames(const FolderEntries& entries) {
    std::set<std::string> taken;
    for (const auto& entry : entries)
        if (entry.name == common::asciiLowered(entry.name))
            taken.insert(entry.name);
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        std::string lower = common::asciiLowered(entry.name);
        bool own = lower == entry.name || taken.count(lower);
        names.push_back(own ? entry.name : lower);
        taken.insert(names.back());
    }
    return names;
}

std::string reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

LevelCopy::LevelCopy(fs::path settingsFile, std::string title, Feedback& ui)
    : settingsFile_(std::move(settingsFile)), title_(std::move(title)), ui_(ui), stepper_(ui),
      buffer_(std::make_unique<char[]>(kBufferSize)) {}

LevelCopy::~LevelCopy() = default;

void LevelCopy::installFiles(const std::string& source, const std::string& destination) {
    plan(source, destination);
    copyPlanned();
}

void LevelCopy::plan(const std::string& source, const std::string& destination) {
    steps_.clear();
    plannedBytes_ = 0;
    medium_ = nullptr;
    walk(source, destination);
}

void LevelCopy::plan(const common::medium::Medium& medium, const std::string& source,
                     const std::string& destination) {
    // A folder is copied as files on disk: the kernel's copy, and its links looked at.
    if (std::optional<fs::path> local = medium.localPath(source))
        return plan(local->string(), destination);
    steps_.clear();
    plannedBytes_ = 0;
    medium_ = &medium;
    walkMedium(source, destination);
}

std::vector<std::string> LevelCopy::linksLeaving(const fs::path& root) const {
    std::vector<std::string> leaving;
    for (const Step& step : steps_) {
        std::error_code ec;
        if (!medium_ && step.kind == Step::file && fs::is_symlink(fs::symlink_status(step.source, ec)) &&
            !liesWithin(step.source, root))
            leaving.push_back(step.source);
    }
    return leaving;
}

void LevelCopy::copyPlanned() {
    recordDestinations();
    for (const Step& step : steps_) {
        if (ui_.stopRequested()) {
            stopped_ = true;
            return;
        }
        switch (step.kind) {
        case Step::folderStart: {
            stepper_.step();
            std::error_code ec;
            fs::create_directories(step.destination, ec); // a failure shows as the files not created
            if (!step.failure.empty())
                failures_.push_back({step.source + "/", step.failure});
            break;
        }
        case Step::file:
            if (std::string failure = medium_ ? copyFromMedium(step.source, step.destination)
                                              : copyFile(step.source, step.destination);
                !failure.empty())
                failures_.push_back({step.destination, std::move(failure)});
            stepper_.step();
            break;
        case Step::folderEnd:
            stepper_.step();
            break;
        }
    }
}

// The walk of the source tree, depth first with the entries by name, so that the numbering
// is repeatable. A link is copied as the file it points to; a link to a folder is never
// followed.
void LevelCopy::walk(const std::string& source, const std::string& destination) {
    steps_.push_back({Step::folderStart, source, destination, {}});
    std::vector<common::FolderEntry> entries;
    if (!common::listFolder(source, entries))
        steps_.back().failure = reason("cannot read the folder", errno);
    // Engines on Linux open their files by lower-case names; a copied CD may have only
    // upper-case ones (MAPS/KEEP1.BSP).
    const std::vector<std::string> names = copiedNames(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        std::string from = source + "/" + entry.name, to = destination + "/" + names[i];
        if (entry.type == common::EntryType::folder) {
            walk(from, to);
            steps_.push_back({Step::folderEnd, from, to, {}});
        } else {
            if (std::optional<std::uintmax_t> size = common::regularFileSize(from))
                plannedBytes_ += uint64_t(*size);
            steps_.push_back({Step::file, std::move(from), std::move(to), {}});
        }
    }
}

// The same walk over a medium; its sizes are the entries' own.
void LevelCopy::walkMedium(const std::string& source, const std::string& destination) {
    steps_.push_back({Step::folderStart, source, destination, {}});
    std::vector<common::medium::Entry> entries;
    try {
        entries = medium_->list(source);
    } catch (const common::medium::MediumError& e) {
        steps_.back().failure = std::string("cannot read the folder: ") + e.what();
    }
    const std::vector<std::string> names = copiedNames(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        std::string from = common::medium::joinMediumPath(source, entry.name),
                    to = destination + "/" + names[i];
        if (entry.kind == common::medium::EntryKind::folder) {
            walkMedium(from, to);
            steps_.push_back({Step::folderEnd, from, to, {}});
        } else {
            plannedBytes_ += entry.size;
            steps_.push_back({Step::file, std::move(from), std::move(to), {}});
        }
    }
}

// Every destination is on record before the first byte is copied: a launcher killed in the
// middle of the copy leaves no file that an uninstall would not remove. So is every folder
// the copy makes, for the uninstall to take away once empty; a folder that is there already
// is recorded only when an install made it (a reinstall, a folder two levels share), never
// one the user had.
void LevelCopy::recordDestinations() {
    std::optional<settings::SettingsStore> store;
    std::set<fs::path> made; // by installs still on record
    // This level's records of an earlier install, by location: one text per path, as each
    // is a resolved folder and a name.
    std::unordered_set<std::string> ownFiles, ownFolders;
    unsigned files = 0, folders = 0;
    // A thousand files lie in a few folders: each folder is resolved once.
    RecordedLocations locations;
    // An earlier install of the level keeps its records, also where the game folder was
    // elsewhere then: the new ones follow them, and a path recorded already is not repeated.
    auto add = [&](std::string_view kind, unsigned& number, std::unordered_set<std::string>& own,
                   const std::string& path) {
        std::optional<fs::path> location = locations.of(path);
        if (location && !own.insert(location->native()).second)
            return;
        store->writeString(title_, std::string(kind) + std::to_string(++number), path);
    };
    for (const Step& step : steps_) {
        if (step.kind == Step::folderEnd)
            continue;
        if (!store) {
            store.emplace(settings::SettingsStore::open(settingsFile_));
            made = recordedLocations(*store, kFolderRecord);
            for (const std::string& record : recordRun(*store, title_, kFileRecord)) {
                ++files;
                if (auto location = locations.of(record))
                    ownFiles.insert(location->native());
            }
            for (const std::string& record : recordRun(*store, title_, kFolderRecord)) {
                ++folders;
                if (auto location = locations.of(record))
                    ownFolders.insert(location->native());
            }
        }
        if (step.kind == Step::file) {
            ++counter_;
            add(kFileRecord, files, ownFiles, step.destination);
            continue;
        }
        std::error_code ec;
        fs::file_status status = fs::symlink_status(step.destination, ec);
        std::optional<fs::path> location = locations.of(step.destination);
        bool ours = status.type() == fs::file_type::not_found ||
                    (fs::is_directory(status) && location && made.count(*location));
        if (ours)
            add(kFolderRecord, folders, ownFolders, step.destination);
    }
    if (store)
        store->release();
}

// Steps the bar once per 32,000 bytes copied, the last part of a file once at its end
// (`got` 0); false when the player asked to stop. A large file is left half copied: the
// install that stopped removes it.
bool LevelCopy::advance(size_t got, size_t& unstepped) {
    unstepped += got;
    for (; unstepped >= kBufferSize; unstepped -= kBufferSize)
        stepper_.step();
    if (got == 0 && unstepped > 0)
        stepper_.step();
    if (got != 0 && ui_.stopRequested()) {
        stopped_ = true;
        return false;
    }
    return true;
}

// Copies one file through the buffer; the empty text on success, else why it failed.
std::string LevelCopy::copyFile(const std::string& source, const std::string& destination) {
    // The bar steps once per 32,000 bytes, as if every byte went through the buffer. Where
    // the file systems allow, the kernel copies larger pieces without a trip through user
    // space (one call per step cost twice the time of cp); otherwise the buffer is used.
    size_t unstepped = 0;
    auto copied = [&](size_t got) { return advance(got, unstepped); };
    const common::FileOutcome outcome = common::copyRegularFile(
        source, destination, std::span<char>(buffer_.get(), kBufferSize), kDirectPiece, copied);
    const int error = outcome.error.value();
    switch (outcome.failed) {
    case common::FileStep::none:
    case common::FileStep::stopped:
        return {};
    case common::FileStep::openSource:
        return reason("cannot open the source", error);
    case common::FileStep::notRegular:
        return "not a regular file";
    case common::FileStep::createDestination:
        return reason("cannot create the file", error);
    case common::FileStep::copy:
        return reason("cannot copy", error);
    case common::FileStep::read:
        return reason("cannot read the source", error);
    default: // the write, or the close that ends it
        return reason("cannot write", error);
    }
}

// Copies one file of the medium through the buffer, stepping as copyFile() does.
std::string LevelCopy::copyFromMedium(const std::string& source, const std::string& destination) {
    std::unique_ptr<common::medium::FileReader> reader;
    try {
        reader = medium_->open(source);
    } catch (const common::medium::MediumError& e) {
        return std::string("cannot open the source: ") + e.what();
    }
    size_t unstepped = 0;
    auto copied = [&](size_t got) { return advance(got, unstepped); };
    auto read = [&](std::span<char> buffer) { return reader->read(std::as_writable_bytes(buffer)); };
    const std::span<char> buffer(buffer_.get(), kBufferSize);
    try {
        // A file that lies as it is in the image is left to the kernel, as from a folder.
        const auto plain = reader->takePlainRest();
        const common::FileOutcome outcome =
            plain ? common::copyFileRange(plain->fd, plain->offset, plain->bytes, destination, buffer,
                                          kDirectPiece, copied)
                  : common::copyFromReader(read, destination, buffer, copied);
        switch (outcome.failed) {
        case common::FileStep::none:
        case common::FileStep::stopped:
            return {};
        case common::FileStep::createDestination:
            return reason("cannot create the file", outcome.error.value());
        case common::FileStep::copy:
        case common::FileStep::read:
            return "cannot read the source: " + reason(medium_->origin().c_str(), outcome.error.value());
        default:
            return reason("cannot write", outcome.error.value());
        }
    } catch (const common::medium::MediumError& e) {
        // What arrived stays, recorded, for the take-back to remove.
        return std::string("cannot read the source: ") + e.what();
    }
}

} // namespace launcher::core::install
