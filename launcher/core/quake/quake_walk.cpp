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

struct Listing {
    bool hasQuakeExe = false;
    std::string id1;                     // the first entry named id1 in any case, by name
    std::vector<std::string> subfolders; // sorted by name, so the walk is repeatable
};

// One pass over the folder. A folder that cannot be read has no entries. Links are never
// taken for folders, so a link cycle cannot trap the walk.
Listing list(const common::OpenFolder& folder, std::span<char> buffer, bool shortReadEnds) {
    Listing out;
    common::FolderEntries entries(folder, buffer, shortReadEnds);
    while (std::optional<common::EntryView> entry = entries.next()) {
        const std::string_view name = entry->name;
        if (equalNoCase(name, "quake.exe"))
            out.hasQuakeExe = true;
        else if (equalNoCase(name, "id1") && (out.id1.empty() || name < out.id1))
            out.id1 = name;
        if (name.front() != '.' && entry->type == common::EntryType::folder)
            out.subfolders.emplace_back(name);
    }
    std::sort(out.subfolders.begin(), out.subfolders.end());
    return out;
}

// A folder whose subfolders wait to be walked. The deepest ones stay open, so that their
// subfolders are opened by name; above kOpenFolders they are opened by their whole path.
struct Waiting {
    std::optional<common::OpenFolder> folder;
    std::string path;                    // "…/"; empty for the list of roots
    std::vector<std::string> subfolders; // taken from the back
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

} // namespace

WalkOutcome walkForQuake(const std::vector<std::string>& roots, Feedback& ui) {
    WalkOutcome out;
    if (roots.empty())
        return out;
    ProgressStepper stepper(ui);
    EnteredFolders entered;
    FillingDevices filling;
    const auto buffer = std::make_unique<char[]>(64 * 1024);
    const std::span<char> pieces(buffer.get(), 64 * 1024);
    std::vector<Waiting> waiting;
    waiting.push_back({std::nullopt, {}, {roots.begin() + 1, roots.end()}});
    size_t pending = roots.size() - 1;
    std::string& current = out.last;
    current = roots.front();
    std::string name = current; // as opened from `parent`
    const common::OpenFolder* parent = nullptr;
    bool isRoot = true; // a root may be a link; a subfolder never is taken through one
    for (;;) {
        common::OpenFolder folder(parent, name, isRoot);
        std::optional<common::FileIdentity> identity =
            folder.isOpen() ? folder.identity() : common::identityOf(parent, name);
        if (!identity || entered.enter(*identity)) {
            Listing listing = list(folder, pieces, identity && filling.fills(folder, identity->device));
            const bool hasPak0 = !listing.id1.empty() &&
                                 common::isFile(common::findEntryNoCase(current + listing.id1, "pak0.pak"));
            if (listing.hasQuakeExe || hasPak0) {
                out.found = !listing.id1.empty();
            } else {
                stepper.step();
                if (ui.stopRequested()) {
                    out.stopped = true;
                    return out;
                }
                if (!listing.subfolders.empty()) {
                    pending += listing.subfolders.size();
                    std::optional<common::OpenFolder> kept;
                    if (waiting.size() <= kOpenFolders)
                        kept.emplace(std::move(folder));
                    waiting.push_back({std::move(kept), current, std::move(listing.subfolders)});
                }
            }
        }
        const bool ended = out.found || pending == 0;
        if (!ended) {
            while (waiting.back().subfolders.empty())
                waiting.pop_back();
            Waiting& next = waiting.back();
            name = std::move(next.subfolders.back());
            next.subfolders.pop_back();
            --pending;
            isRoot = waiting.size() == 1;
            if (isRoot) {
                current = name;
                parent = nullptr;
            } else {
                current.assign(next.path).append(name) += '/';
                parent = next.folder ? &*next.folder : nullptr;
                if (!parent)
                    name = current;
            }
        }
        if (pending % 10 == 0)
            ui.playCue("talk.wav");
        if (ended)
            return out;
    }
}

} // namespace launcher::core::quake
