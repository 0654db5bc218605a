#include "common/cd_finder.h"

#include "common/cdpath.h"
#include "common/file_status.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace common {
namespace {

std::vector<fs::path> splitColons(const std::string& text) {
    std::vector<fs::path> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The root itself (a CD mounted right there, as /cdrom) and then its sub-folders in name
// order (a mount point per medium, as /media/$USER/LABEL).
std::vector<fs::path> placesBelow(const fs::path& root) {
    std::vector<fs::path> places{root};
    std::error_code ec;
    std::vector<fs::path> children;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            children.push_back(it->path());
    std::sort(children.begin(), children.end());
    places.insert(places.end(), children.begin(), children.end());
    return places;
}

} // namespace

std::vector<fs::path> mediaRootsFor(const std::optional<std::string>& mediaRoots, const std::string& user) {
    if (mediaRoots)
        return splitColons(*mediaRoots);
    std::vector<fs::path> roots;
    if (!user.empty()) {
        roots.push_back(fs::path("/media") / user);
        roots.push_back(fs::path("/run/media") / user);
    }
    for (const char* root : {"/media", "/mnt", "/cdrom"})
        roots.emplace_back(root);
    return roots;
}

bool holdsDataFiles(const fs::path& folder, std::span<const std::string_view> dataNames) {
    if (folder.empty() || !isFolder(folder))
        return false;
    return std::all_of(dataNames.begin(), dataNames.end(),
                       [&](std::string_view name) { return isFile(resolveCdPath(name, folder)); });
}

std::string whyNotDataFolder(const fs::path& folder, std::span<const std::string_view> dataNames) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found)
        return "no such folder";
    if (ec)
        return "cannot be read (" + ec.message() + ")";
    if (!fs::is_directory(status))
        return "not a folder";
    fs::directory_iterator listing(folder, ec); // the names are matched by listing it
    if (ec)
        return "cannot be read (" + ec.message() + ")";
    for (std::string_view name : dataNames)
        if (!isFile(resolveCdPath(name, folder)))
            return "no " + std::string(name) + " in it";
    return {};
}

fs::path findCdFolder(const CdSearch& search, const CdMarks& marks) {
    struct Place {
        fs::path folder;
        std::span<const std::string_view> marks;
    };
    std::vector<Place> places{{search.current, marks.pointedAt},
                              {search.option, marks.pointedAt},
                              {search.remembered, marks.searched}};
    for (const fs::path& root : search.mediaRoots)
        for (fs::path& below : placesBelow(root))
            places.push_back({std::move(below), marks.searched});
    for (const auto& [place, needed] : places)
        if (holdsDataFiles(place, needed)) {
            std::error_code ec;
            fs::path absolute = fs::absolute(place, ec);
            return ec ? place : absolute.lexically_normal();
        }
    return {};
}

} // namespace common
