#include "launcher/core/quake/locator.h"

#include "common/cdpath.h"
#include "common/file_status.h"
#include "launcher/core/quake/quake_data.h"
#include "launcher/core/quake/quake_walk.h"
#include "launcher/core/settings/settings.h"
#include "launcher/core/text.h"

#include <utility>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

std::string asFolder(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The edition of the remembered folder while it still is a Quake folder.
std::optional<QuakeEdition> rememberedEdition(const std::string& candidate) {
    if (candidate.empty())
        return std::nullopt;
    QuakeFolderContents contents = inspectQuakeFolder(asFolder(candidate));
    if (contents.qualifies())
        return contents.edition;
    if (holdsQuakeExe(asFolder(candidate)))
        return QuakeEdition::unknown;
    return std::nullopt;
}

} // namespace

std::vector<std::string> searchRootsFor(const std::optional<std::string>& quakeRoots,
                                        const std::string& home) {
    std::vector<std::string> roots;
    if (quakeRoots) {
        std::string_view rest = *quakeRoots;
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            if (colon != 0)
                roots.emplace_back(rest.substr(0, colon));
            rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        }
        return roots;
    }
    if (!home.empty())
        roots.push_back(home);
    for (const char* root : {"/usr/local/games", "/usr/share/games", "/opt", "/media", "/mnt", "/run/media"})
        roots.emplace_back(root);
    return roots;
}

std::string rememberQuakeFolder(const fs::path& settingsFile, const std::string& folder) {
    std::error_code ec;
    const std::string given = asFolder(fs::absolute(folder, ec).lexically_normal().string());
    if (!inspectQuakeFolder(given).qualifies())
        return "no Quake in " + given + " (id1 with pak0.pak, or quake.exe beside id1)";
    if (settings::SettingsStore::read(settingsFile).readString("Main", "QuakeDir") == given)
        return {}; // remembered already: no need to wait for another launcher's write
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    store.writeString("Main", "QuakeDir", given);
    store.release();
    return {};
}

bool holdsQuakeExe(const std::string& folder) {
    fs::path exe = common::findEntryNoCase(folder, "quake.exe");
    std::error_code ec;
    return !exe.empty() && fs::is_regular_file(exe, ec);
}

std::string searchForQuake(const std::string& currentQuakeDir, const QuakeSearch& search, Feedback& ui) {
    ui.setStatus("Searching for Quake");
    ui.setProgress(0);
    // The store is not held across the probes and the walk, which may take minutes on a large
    // disk: other launchers write their records meanwhile, and the folder found is stored
    // into the store as it is then.
    std::string candidate =
        currentQuakeDir.empty()
            ? settings::SettingsStore::read(search.settingsFile).readString("Main", "QuakeDir")
            : currentQuakeDir;

    bool found = false;
    std::string current;
    // A shareware Quake of the known places, kept while the walk looks for a registered one.
    std::optional<FoundQuake> shareware;
    std::optional<QuakeEdition> remembered = rememberedEdition(candidate);
    // The known places are probed only when they might hold something better.
    std::optional<FoundQuake> known;
    if (search.places && (!remembered || preference(*remembered) < preference(QuakeEdition::registered)))
        known = probeKnownPlaces(*search.places);
    if (remembered && (!known || preference(known->edition) <= preference(*remembered))) {
        found = true;
        current = asFolder(candidate);
    } else if (known && known->edition != QuakeEdition::shareware) {
        found = true;
        current = known->folder;
    } else {
        shareware = known;
        std::vector<std::string> roots;
        for (const auto& root : search.roots)
            if (!root.empty() && common::isFolder(root))
                roots.push_back(asFolder(root));
        WalkOutcome walk = walkForQuake(roots, ui);
        // A stopped walk found nothing and leaves nothing remembered.
        if (walk.stopped) {
            ui.setStatus(kStoppedStatus);
            ui.setProgress(0);
            return {};
        }
        found = walk.found;
        current = std::move(walk.last);
    }
    if (shareware && (!found || inspectQuakeFolder(current).edition == QuakeEdition::shareware)) {
        found = true;
        current = shareware->folder;
    }
    // Also a failed walk leaves its last folder: the next search tries it first. The folder
    // stored already needs no lock, so a start goes on while another launcher writes.
    if (settings::SettingsStore::read(search.settingsFile).readString("Main", "QuakeDir") != current) {
        settings::SettingsStore store = settings::SettingsStore::open(search.settingsFile);
        store.writeString("Main", "QuakeDir", current);
        store.release();
    }
    ui.setStatus(search.finalStatus);
    ui.setProgress(0);
    return found ? current : std::string();
}

} // namespace launcher::core::quake
