/*
 * Maps file names as the CD's data writes them, with backslashes and in any case, to paths on a
 * case-sensitive file system. resolveCdPath turns the slashes and joins the base, then
 * resolveCaseInsensitive walks the path part by part, handing the result so far to findEntryNoCase
 * as the folder for the next part.
 */
#include "common/cdpath.h"

#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace common {
namespace {

// Does not follow links, so a link with a missing target still counts as an entry.
bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

} // namespace

std::string toSlashes(std::string_view dataName) {
    std::string out(dataName);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

fs::path findEntryNoCase(const fs::path& folder, std::string_view name) {
    if (name.empty())
        return {};
    // The exact spelling wins over other matches and spares listing the folder.
    fs::path asWritten = folder / fs::path(std::string(name));
    if (entryExists(asWritten))
        return asWritten;
    // The listing is in name order, so the choice among several matches is stable between runs.
    std::vector<FolderEntry> entries;
    // An empty folder is listed as ".", but the result is then the bare entry name without "./".
    listFolder(folder.empty() ? fs::path(".") : folder, entries);
    for (const FolderEntry& entry : entries)
        if (equalsIgnoringAsciiCase(entry.name, name))
            return folder / entry.name;
    return {};
}

fs::path resolveCaseInsensitive(const fs::path& path) {
    fs::path result = path.root_path();
    bool resolving = true;
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        if (!resolving || name == "." || name == "..") {
            result /= part;
            continue;
        }
        fs::path found = findEntryNoCase(result, name);
        if (found.empty()) {
            // After the first miss the remaining parts are appended as written: with a folder
            // IMAGES, "images/none/A.bmp" becomes "IMAGES/none/A.bmp". Callers must therefore
            // check that the result exists.
            resolving = false;
            result /= part;
        } else {
            result = std::move(found);
        }
    }
    return result;
}

fs::path resolveCdPath(std::string_view dataName, const fs::path& base) {
    fs::path relative(toSlashes(dataName));
    // An absolute name ignores the base.
    if (relative.is_absolute())
        return resolveCaseInsensitive(relative);
    fs::path root = base.empty() ? fs::path(".") : base;
    fs::path resolved = resolveCaseInsensitive(root / relative);
    return resolved;
}

} // namespace common
