/*
 * Keeps names read from a medium's data from reaching files outside it. resolveOnMedium first
 * checks the name as text, then, for a medium that is a folder on disk, checks where its links
 * really lead.
 */
#include "launcher/core/install/medium_path.h"

#include "common/cdpath.h"

#include <algorithm>
#include <string>

namespace fs = std::filesystem;

namespace launcher::core::install {

bool staysBelow(std::string_view dataName) {
    if (dataName.find('\0') != std::string_view::npos)
        return false;
    const fs::path path(common::toSlashes(dataName));
    if (path.has_root_path())
        return false;
    // Whole parts are compared, so "a..b" passes, while "maps/../x" is refused although it would
    // end up inside.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// Paths are compared part by part, not as text, so "/cd2/a" does not count as inside "/cd". A path
// that cannot be resolved counts as outside.
bool liesWithin(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    const fs::path inner = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    const fs::path outer = fs::weakly_canonical(root.empty() ? fs::path(".") : root, ec);
    if (ec)
        return false;
    // weakly_canonical keeps a trailing separator as an empty last part.
    auto end = outer.end();
    if (end != outer.begin() && std::prev(end)->empty())
        --end;
    // If the path has fewer parts than the root, mismatch stops before end and the answer is
    // false.
    return std::mismatch(outer.begin(), end, inner.begin(), inner.end()).first == end;
}

void requireStaysBelow(std::string_view dataName) {
    if (!staysBelow(dataName))
        throw MediumPathError("The CD names " + std::string(dataName) + ", a path that leaves the CD");
}

std::string resolveOnMedium(std::string_view dataName, const common::medium::Medium& medium) {
    requireStaysBelow(dataName);
    std::string resolved = medium.resolve(dataName).value_or(common::toSlashes(dataName));
    // Only a folder has links to follow off the medium; an image holds no such thing.
    const std::optional<fs::path> root = medium.localPath("");
    if (root && !liesWithin(*medium.localPath(resolved), *root))
        throw MediumPathError("The CD names " + std::string(dataName) + ", a link that leads off the CD");
    return resolved;
}

} // namespace launcher::core::install
