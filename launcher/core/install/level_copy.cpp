#include "launcher/core/install/level_copy.h"

#include "common/file_copy.h"
#include "common/file_status.h"
#include "common/files.h"
#include "common/share_work.h"
#include "common/text.h"
#include "launcher/core/install/copy_progress.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/install/medium_path.h"
#include "launcher/core/settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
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
    : settingsFile_(std::move(settingsFile)), title_(std::move(title)), ui_(ui), stepper_(ui) {}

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
    for (const Step& step : steps_)
        if (!medium_ && step.link && !liesWithin(step.source, root))
            leaving.push_back(step.source);
    return leaving;
}

void LevelCopy::copyPlanned() {
    recordDestinations();
    makeFolders();
    if (!stopped_)
        copyFiles();
}

// Every folder before the first file, so that files can be copied in any order.
void LevelCopy::makeFolders() {
    for (const Step& step : steps_) {
        if (step.kind == Step::file)
            continue;
        if (ui_.stopRequested()) {
            stopped_ = true;
            return;
        }
        stepper_.step();
        if (step.kind == Step::folderStart) {
            std::error_code ec;
            fs::create_directories(step.destination, ec); // a failure shows as the files not created
        }
    }
}

void LevelCopy::copyFiles() {
    std::vector<const Step*> files;
    for (const Step& step : steps_)
        if (step.kind == Step::file)
            files.push_back(&step);
    std::vector<std::string> failed(files.size());
    const std::thread::id caller = std::this_thread::get_id();
    CopyProgress progress(stepper_, ui_);
    auto copyOne = [&](size_t index, std::span<char> buffer) {
        if (progress.stopping())
            return;
        const bool onCaller = std::this_thread::get_id() == caller;
        // The bar steps once per 32,000 bytes, as if every byte went through the buffer, the
        // last part of a file once at its end (`got` 0). A large file is left half copied when
        // the player stops: the install that stopped removes it.
        size_t unstepped = 0;
        auto copied = [&](size_t got) {
            unstepped += got;
            unsigned steps = unsigned(unstepped / kBufferSize);
            unstepped %= kBufferSize;
            if (got == 0 && unstepped > 0)
                ++steps;
            progress.add(steps);
            if (onCaller)
                progress.report();
            return got == 0 || !progress.stopping();
        };
        const Step& step = *files[index];
        failed[index] = medium_ ? copyFromMedium(step.source, step.destination, buffer, copied)
                                : copyFile(step.source, step.destination, buffer, copied);
        progress.add(1);
        if (onCaller)
            progress.report();
    };
    common::shareWork(files.size(), copiesAtOnce(), kBufferSize, copyOne, [&] { progress.report(); });
    stopped_ = progress.stopping();
    // In the order of the steps, as a copy one after the other would have found them.
    size_t file = 0;
    for (const Step& step : steps_) {
        if (step.kind != Step::file) {
            if (step.kind == Step::folderStart && !step.failure.empty())
                failures_.push_back({step.source + "/", step.failure});
        } else if (std::string& why = failed[file++]; !why.empty()) {
            failures_.push_back({step.destination, std::move(why)});
        }
    }
}

// A medium read through its own reader, or a disc, is read one file after the other.
unsigned LevelCopy::copiesAtOnce() const {
    if (medium_ || steps_.empty() || common::onDiscFileSystem(steps_.front().source))
        return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostCopiesAtOnce);
}

// The walk of the source tree, depth first with the entries by name, so that the numbering
// is repeatable. A link is copied as the file it points to; a link to a folder is never
// followed.
void LevelCopy::walk(const std::string& source, const std::string& destination) {
    steps_.push_back({Step::folderStart, source, destination, {}});
    std::vector<common::FolderEntry> entries;
    if (!common::listFolder(source, entries, common::ListDetail::fileSizes))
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
            plannedBytes_ += uint64_t(entry.fileSize.value_or(0));
            steps_.push_back(
                {Step::file, std::move(from), std::move(to), {}, entry.type == common::EntryType::symlink});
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
        std::optional<std::string> location = locations.of(path);
        if (location && !own.insert(*location).second)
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
                    ownFiles.insert(std::move(*location));
            }
            for (const std::string& record : recordRun(*store, title_, kFolderRecord)) {
                ++folders;
                if (auto location = locations.of(record))
                    ownFolders.insert(std::move(*location));
            }
        }
        if (step.kind == Step::file) {
            ++counter_;
            add(kFileRecord, files, ownFiles, step.destination);
            continue;
        }
        std::error_code ec;
        fs::file_status status = fs::symlink_status(step.destination, ec);
        std::optional<std::string> location = locations.of(step.destination);
        bool ours = status.type() == fs::file_type::not_found ||
                    (fs::is_directory(status) && location && made.count(fs::path(*location)));
        if (ours)
            add(kFolderRecord, folders, ownFolders, step.destination);
    }
    if (store)
        store->release();
}

// Copies one file through the buffer; the empty text on success, else why it failed.
std::string LevelCopy::copyFile(const std::string& source, const std::string& destination,
                                std::span<char> buffer, const std::function<bool(size_t)>& copied) {
    // Where the file systems allow, the kernel copies larger pieces without a trip through
    // user space (one call per step cost twice the time of cp); otherwise the buffer is used.
    const common::FileOutcome outcome =
        common::copyRegularFile(source, destination, buffer, kDirectPiece, copied);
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
std::string LevelCopy::copyFromMedium(const std::string& source, const std::string& destination,
                                      std::span<char> buffer, const std::function<bool(size_t)>& copied) {
    std::unique_ptr<common::medium::FileReader> reader;
    try {
        reader = medium_->open(source);
    } catch (const common::medium::MediumError& e) {
        return std::string("cannot open the source: ") + e.what();
    }
    auto read = [&](std::span<char> piece) { return reader->read(std::as_writable_bytes(piece)); };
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
