/*
 * Finds out whether a Flatpak engine could be given the files it needs. Each needed path is
 * resolved through its links and compared with the folders Flatpak reserves, first as named and
 * then as they resolve on this host. The first path that lands in one is reported with that
 * folder.
 */
#include "launcher/core/quake/flatpak_view.h"

#include "common/cdpath.h"
#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

// What flatpak run refuses to share, as it names them.
constexpr std::array<const char*, 14> kReserved = {
    "/usr",  "/etc", "/lib", "/lib32", "/lib64",       "/bin",      "/sbin",
    "/proc", "/sys", "/dev", "/app",   "/run/flatpak", "/run/host", "/.flatpak-info"};

bool isWithin(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, so "/usr2/quake" is not within "/usr"; the folder itself
    // counts as within.
    auto [end, inside] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

std::string flatpakReservedFolder(const fs::path& path, const UserPlaces& places) {
    std::error_code ec;
    // Weakly canonical, because the base folder may not have been made yet: links in the part that
    // exists are still followed.
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        return {};
    for (const char* reserved : kReserved) {
        const fs::path folder = places.system(reserved);
        std::error_code folderError;
        const fs::path realFolder = fs::weakly_canonical(folder, folderError);
        if (isWithin(real, folder.lexically_normal()) || (!folderError && isWithin(real, realFolder)))
            return reserved;
    }
    return {};
}

HiddenFromFlatpak hiddenFromFlatpak(const fs::path& quakeDir, const fs::path& baseDir,
                                    const UserPlaces& places) {
    std::vector<fs::path> needed{quakeDir, baseDir};
    const fs::path id1 = common::findEntryNoCase(quakeDir, "id1");
    if (!id1.empty()) {
        needed.push_back(id1);
        std::vector<common::FolderEntry> entries;
        common::listFolder(id1, entries);
        // Pak files are checked one by one, since each may be a link leading out of an id1 that
        // could itself be granted.
        for (const auto& entry : entries)
            if (common::asciiLowered(entry.name).ends_with(".pak"))
                needed.push_back(id1 / entry.name);
    }
    for (const fs::path& path : needed)
        if (std::string reserved = flatpakReservedFolder(path, places); !reserved.empty())
            return {path, reserved};
    return {};
}

} // namespace launcher::core::quake
