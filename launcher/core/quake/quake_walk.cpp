#include "launcher/core/quake/quake_walk.h"

#include "launcher/core/quake/entered_folders.h"

#include "common/cdpath.h"
#include "common/open_folder.h"
#include "launcher/core/text.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace launcher::core::quake {
namespace {

struct Subfolder {
    std::string name;
    std::uint64_t inode; // as the parent listed it
};

struct Listing {
    bool hasQuakeExe = false;
    std::string id1;                   // the first entry named id1 in any case, by name
    std::vector<Subfolder> subfolders; // sorted by name, so the walk is repeatable
    common::DotInodes dots;
};

// One pass over the folder. A folder that cannot be read has no entries. Links are never
// taken for folders, so a link cycle cannot trap the walk.
Listing listFolder(const common::OpenFolder& folder, std::span<char> buffer,
                   const common::ShortReadEnd& shortReadEnd) {
    Listing out;
    common::FolderEntries entries(folder, buffer, shortReadEnd);
    while (std::optional<common::EntryView> entry = entries.next()) {
        const std::string_view name = entry->name;
        if (equalNoCase(name, "quake.exe"))
            out.hasQuakeExe = true;
        else if (equalNoCase(name, "id1") && (out.id1.empty() || name < out.id1))
            out.id1 = name;
        if (name.front() != '.' && entry->type == common::EntryType::folder)
            out.subfolders.push_back({std::string(name), entry->inode});
    }
    std::sort(out.subfolders.begin(), out.subfolders.end(),
              [](const Subfolder& a, const Subfolder& b) { return a.name < b.name; });
    out.dots = entries.dots();
    return out;
}

// A folder whose subfolders wait to be walked. The deepest ones stay open, so that their
// subfolders are opened by name; above kOpenFolders they are opened by their whole path.
struct Waiting {
    std::optional<common::OpenFolder> folder;
    std::string path;                  // "…/"; empty for the list of roots
    std::vector<Subfolder> subfolders; // taken from the back
    std::uint64_t inode = 0;           // of the folder itself
    bool filling = false;              // its file system fills every read
};
constexpr size_t kOpenFolders = 64;

// Whether the file system of each device fills every read of a listing, asked once a device.
class FillingDevices {
  public:
    bool fills(const common::OpenFolder& folder, std::uintmax_t device) {
        for (const auto& [known, fills] : devices_)
            if (known == device)
                return fills;
        devices_.emplace_back(device, folder.fillsEveryRead());
        return devices_.back().second;
    }

  private:
    std::vector<std::pair<std::uintmax_t, bool>> devices_;
};

// The folder the walk is in, as it was reached.
struct Visit {
    std::string name; // as opened from `parent`
    const common::OpenFolder* parent = nullptr;
    const Waiting* from = nullptr; // what listed it; none for a root
    std::uint64_t inode = 0;       // as `from` listed it
};

class Walker {
  public:
    Walker(WalkOutcome& out, Feedback& ui) : out_(out), ui_(ui), stepper_(ui) {}

    // Lists the folder and tells what of it waits to be walked: nothing for a folder entered
    // before, or one the walk goes no further into (out_.found tells whether it is Quake's,
    // out_.stopped whether the player stopped there).
    std::optional<Waiting> enter(const common::OpenFolder& folder, const Visit& visit) {
        if (!folder.isOpen()) {
            std::optional<common::FileIdentity> identity = common::identityOf(visit.parent, visit.name);
            if (identity && !entered_.enter(*identity))
                return std::nullopt;
            return step() ? std::optional<Waiting>(Waiting{}) : std::nullopt;
        }
        // A subfolder on its parent's file system is listed before being asked who it is:
        // only one with subfolders of its own can lead the walk back to where it was. A
        // tree's folders are mostly such leaves, and the question costs a quarter of the walk.
        std::optional<common::FileIdentity> identity;
        common::ShortReadEnd shortReadEnd;
        const common::DotInodes onParentsFileSystem =
            visit.from ? common::DotInodes{visit.inode, visit.from->inode} : common::DotInodes{};
        if (!visit.from) {
            identity = folder.identity();
            if (identity && !entered_.enter(*identity))
                return std::nullopt;
            shortReadEnd.filling = identity && filling_.fills(folder, identity->device);
        } else {
            shortReadEnd = {visit.from->filling && visit.inode != 0, onParentsFileSystem};
        }
        Listing listing = list(folder, shortReadEnd);
        bool filling = shortReadEnd.filling;
        if (visit.from) {
            const bool sameFileSystem = visit.inode != 0 && listing.dots == onParentsFileSystem;
            if (!sameFileSystem || !listing.subfolders.empty()) {
                identity = folder.identity();
                if (identity && !entered_.enter(*identity))
                    return std::nullopt;
                if (!sameFileSystem)
                    filling = identity && filling_.fills(folder, identity->device);
            }
        }
        const bool hasPak0 = !listing.id1.empty() &&
                             common::isFile(common::findEntryNoCase(out_.last + listing.id1, "pak0.pak"));
        if (listing.hasQuakeExe || hasPak0) {
            out_.found = !listing.id1.empty();
            return std::nullopt;
        }
        if (!step())
            return std::nullopt;
        return Waiting{
            std::nullopt, {}, std::move(listing.subfolders), identity ? identity->inode : 0, filling};
    }

  private:
    Listing list(const common::OpenFolder& folder, const common::ShortReadEnd& shortReadEnd) {
        return listFolder(folder, std::span<char>(buffer_.get(), kBufferSize), shortReadEnd);
    }
    // False when the player stopped the walk.
    bool step() {
        stepper_.step();
        out_.stopped = ui_.stopRequested();
        return !out_.stopped;
    }

    static constexpr size_t kBufferSize = 64 * 1024;
    WalkOutcome& out_;
    Feedback& ui_;
    ProgressStepper stepper_;
    EnteredFolders entered_;
    FillingDevices filling_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBufferSize);
};

} // namespace

WalkOutcome walkForQuake(const std::vector<std::string>& roots, Feedback& ui) {
    WalkOutcome out;
    if (roots.empty())
        return out;
    Walker walker(out, ui);
    std::vector<Waiting> waiting(1);
    for (size_t i = 1; i < roots.size(); ++i)
        waiting.front().subfolders.push_back({roots[i], 0});
    size_t pending = roots.size() - 1;
    std::string& current = out.last;
    current = roots.front();
    Visit visit{current};
    for (;;) {
        common::OpenFolder folder(visit.parent, visit.name, !visit.from);
        if (std::optional<Waiting> entered = walker.enter(folder, visit);
            entered && !entered->subfolders.empty()) {
            pending += entered->subfolders.size();
            if (waiting.size() <= kOpenFolders)
                entered->folder.emplace(std::move(folder));
            entered->path = current;
            waiting.push_back(std::move(*entered));
        }
        if (out.stopped)
            return out;
        const bool ended = out.found || pending == 0;
        if (!ended) {
            while (waiting.back().subfolders.empty())
                waiting.pop_back();
            Waiting& next = waiting.back();
            Subfolder sub = std::move(next.subfolders.back());
            next.subfolders.pop_back();
            --pending;
            if (waiting.size() == 1) {
                current = sub.name;
                visit = {std::move(sub.name)};
            } else {
                current.assign(next.path).append(sub.name) += '/';
                const common::OpenFolder* parent = next.folder ? &*next.folder : nullptr;
                visit = {parent ? std::move(sub.name) : current, parent, &next, sub.inode};
            }
        }
        if (pending % 10 == 0)
            ui.playCue("talk.wav");
        if (ended)
            return out;
    }
}

} // namespace launcher::core::quake
