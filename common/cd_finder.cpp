/*
 * Looks for the folder or disc image that holds a given set of data files, and explains why a
 * named place does not qualify. Candidates go from the explicitly named places to the media roots
 * with their sub-folders, and in findCd on to disc images and the download folder; the first match
 * ends the search. Folders are tested through resolveCdPath and images through an opened Medium,
 * with one holdsDataFiles overload for each. The mount table is read before the media roots are
 * listed, because it decides which sub-folders may be touched at all.
 */
#include "common/cd_finder.h"

#include "common/cdpath.h"
#include "common/file_status.h"
#include "common/medium/cue_sheet.h"
#include "common/medium/image_fault.h"
#include "common/mount_table.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace common {
namespace {

// Empty pieces are dropped, so "/a::/b:" gives "/a" and "/b", and an empty text gives no paths.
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

// Whether looking at the entry `place` of a media root could wait for a server: the table is
// asked before the entry is looked at, for the entry and for where a link leads.
bool leadsToServer(const fs::directory_entry& place, const std::vector<Mount>& mounts) {
    if (onServerMount(mounts, place.path()))
        return true;
    std::error_code ec;
    // is_symlink asks about the link itself and does not follow it, so this step stays clear of
    // the target.
    if (!place.is_symlink(ec))
        return false;
    const fs::path target = fs::read_symlink(place.path(), ec);
    // A relative target is joined to the link's folder, and an absolute one replaces it:
    // /media/disc pointing to ../srv/cd is checked as /srv/cd. A link that cannot be read counts
    // as leading to a server and is passed over.
    return ec || onServerMount(mounts, (place.path().parent_path() / target).lexically_normal());
}

// The root itself (a CD mounted right there, as /cdrom) and then its sub-folders in name
// order (a mount point per medium, as /media/$USER/LABEL), without those on a server.
std::vector<fs::path> placesBelow(const fs::path& root, const std::vector<Mount>& mounts) {
    std::vector<fs::path> places{root};
    std::error_code ec;
    std::vector<fs::path> children;
    // The mount table is compared with absolute paths, while the places returned keep the root as
    // it was spelled.
    const fs::path absoluteRoot = fs::absolute(root, ec);
    // leadsToServer must stay in front of is_directory, which follows links and could itself hang
    // on a dead server. The increment sets `ec` afresh, so an entry whose type cannot be read does
    // not end the listing.
    for (fs::directory_iterator it(absoluteRoot, ec), end; !ec && it != end; it.increment(ec))
        if (!leadsToServer(*it, mounts) && it->is_directory(ec))
            children.push_back(root / it->path().filename());
    std::sort(children.begin(), children.end());
    places.insert(places.end(), children.begin(), children.end());
    return places;
}

// Changes only A to Z; other bytes, such as those of UTF-8 letters, stay as they are whatever the
// locale.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// A cue sheet is a few lines; a larger one is read no further than this.
std::string sheetStart(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was really read; a file that cannot be opened yields an empty text.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

// The file names a sheet's FILE lines give; none for a sheet that cannot be read.
std::vector<std::string> filesNamedBy(const std::string& sheet) {
    std::vector<std::string> names;
    try {
        for (const medium::CueFile& file : medium::parseCueSheet(sheet).files)
            names.push_back(file.name);
    } catch (const medium::ImageFault&) {
    }
    return names;
}

// The disc images at the top level of `folder`, in name order, without the raw files a
// sheet beside them claims (those are read through their sheet). Unreadable entries are
// passed over.
std::vector<fs::path> imagesIn(const fs::path& folder) {
    std::vector<fs::path> images;
    std::error_code ec;
    // The type check has its own error code, so one unreadable entry is skipped without ending the
    // loop through `ec`.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code typeError;
            it->is_regular_file(typeError) && medium::looksLikeDiscImage(it->path()))
            images.push_back(it->path());
    // Claims are collected from all sheets before anything is dropped, because a directory listing
    // has no fixed order and a .bin may come before its .cue. Names are compared without their
    // folder and in lower case: a sheet line for "Game.BIN" claims "game.bin", and "Game.ccd"
    // claims "game.img".
    std::set<std::string> claimed;
    for (const fs::path& image : images) {
        const std::string extension = lowerCase(image.extension().string());
        if (extension == ".cue")
            for (const std::string& name : filesNamedBy(sheetStart(image)))
                claimed.insert(lowerCase(fs::path(name).filename().string()));
        else if (extension == ".ccd")
            claimed.insert(lowerCase(image.stem().string() + ".img"));
    }
    // Only raw .bin and .img files can be dropped; an image of another extension stays even when a
    // sheet names it.
    std::erase_if(images, [&](const fs::path& image) {
        const std::string extension = lowerCase(image.extension().string());
        return (extension == ".bin" || extension == ".img") &&
               claimed.count(lowerCase(image.filename().string()));
    });
    std::sort(images.begin(), images.end());
    return images;
}

bool isImageFile(const fs::path& place) {
    std::error_code ec;
    return !place.empty() && fs::is_regular_file(place, ec) && medium::looksLikeDiscImage(place);
}

// An image that opens to nothing, or throws a MediumError, merely fails the test, so one bad file
// does not end a search over many.
bool imageHolds(const fs::path& image, std::span<const std::string_view> dataNames,
                const MediumOpener& open) {
    try {
        const std::unique_ptr<medium::Medium> opened = open(image);
        return opened && holdsDataFiles(*opened, dataNames);
    } catch (const medium::MediumError&) {
        return false; // not an image it can read, or a damaged one: not the CD
    }
}

// Falls back to the path as given when no absolute form can be made. The normalising works on the
// text alone and does not resolve links.
fs::path madeAbsolute(const fs::path& place) {
    std::error_code ec;
    fs::path absolute = fs::absolute(place, ec);
    return ec ? place : absolute.lexically_normal();
}

} // namespace

// A value that is set but empty gives no roots at all, which turns the media search off; only an
// unset one brings in the usual places.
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

// The empty path is refused first because resolveCdPath would read an empty base as the current
// folder, and an unset place would then match whatever the program was started in.
bool holdsDataFiles(const fs::path& folder, std::span<const std::string_view> dataNames) {
    if (folder.empty() || !isFolder(folder))
        return false;
    return std::all_of(dataNames.begin(), dataNames.end(),
                       [&](std::string_view name) { return isFile(resolveCdPath(name, folder)); });
}

bool holdsDataFiles(const medium::Medium& medium, std::span<const std::string_view> dataNames) {
    return std::all_of(dataNames.begin(), dataNames.end(), [&](std::string_view name) {
        const std::optional<std::string> path = medium.resolve(name);
        if (!path)
            return false;
        // Resolving is not enough: a name that leads to a folder of the medium does not count as a
        // data file.
        const std::optional<medium::Entry> entry = medium.entry(*path);
        return entry && entry->kind == medium::EntryKind::file;
    });
}

std::string whyNotDataFolder(const fs::path& folder, std::span<const std::string_view> dataNames) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Comes before the test of `ec`, which may be set for a missing folder too and would give the
    // less helpful message.
    if (status.type() == fs::file_type::not_found)
        return "no such folder";
    if (ec)
        return "cannot be read (" + ec.message() + ")";
    if (!fs::is_directory(status))
        return "not a folder";
    // A folder can answer status and still refuse to be listed; without this attempt it would be
    // reported as lacking its first file.
    fs::directory_iterator listing(folder, ec); // the names are matched by listing it
    if (ec)
        return "cannot be read (" + ec.message() + ")";
    for (std::string_view name : dataNames)
        if (!isFile(resolveCdPath(name, folder)))
            return "no " + std::string(name) + " in it";
    return {};
}

// Gathers all places first, media roots included, and then tests them in that order. Each place
// carries its own marks: a current folder with just the catalogue is accepted, while a remembered
// or mounted one needs the searched marks too.
fs::path findCdFolder(const CdSearch& search, const CdMarks& marks) {
    struct Place {
        fs::path folder;
        std::span<const std::string_view> marks;
    };
    std::vector<Place> places{{search.current, marks.pointedAt},
                              {search.option, marks.pointedAt},
                              {search.remembered, marks.searched}};
    const std::vector<Mount> mounts = readMounts(search.mountInfo);
    for (const fs::path& root : search.mediaRoots)
        for (fs::path& below : placesBelow(root, mounts))
            places.push_back({std::move(below), marks.searched});
    for (const auto& [place, needed] : places)
        if (holdsDataFiles(place, needed))
            return madeAbsolute(place);
    return {};
}

std::string whyNotCd(const fs::path& place, std::span<const std::string_view> dataNames,
                     const MediumOpener& open) {
    std::error_code ec;
    // Any regular file is opened as an image here, whatever its name, so the user hears the
    // opener's own complaint; findCd first asks whether the name looks like a disc image.
    if (!fs::is_regular_file(place, ec))
        return whyNotDataFolder(place, dataNames);
    std::unique_ptr<medium::Medium> opened;
    try {
        opened = open(place);
    } catch (const medium::MediumError& e) {
        return e.what();
    }
    // Names are tested one at a time, each as a span of one, so that the message can give the
    // first one lacking.
    for (std::string_view name : dataNames)
        if (!holdsDataFiles(*opened, std::span(&name, 1)))
            return "no " + std::string(name) + " in it";
    return {};
}

fs::path findCd(const CdSearch& search, const CdMarks& marks, const MediumOpener& open) {
    // One test for both kinds of place. An unset place is not an image file and then fails as an
    // empty folder, so it needs no check of its own.
    auto holds = [&](const fs::path& place, std::span<const std::string_view> needed) {
        return isImageFile(place) ? imageHolds(place, needed, open) : holdsDataFiles(place, needed);
    };
    // Looked at in order and no further than the first find: a start from the CD lists nothing.
    for (const auto& [place, needed] :
         {std::pair{search.current, marks.pointedAt}, std::pair{search.option, marks.pointedAt},
          std::pair{search.remembered, marks.searched}})
        if (holds(place, needed))
            return madeAbsolute(place);
    // Read only once the three named places have failed.
    const std::vector<Mount> mounts = readMounts(search.mountInfo);
    for (const fs::path& root : search.mediaRoots)
        for (const fs::path& below : placesBelow(root, mounts)) {
            // The folder itself goes before the images in it, so a mounted CD wins over an image
            // lying beside its files.
            if (holdsDataFiles(below, marks.searched))
                return madeAbsolute(below);
            for (const fs::path& image : imagesIn(below))
                if (imageHolds(image, marks.searched, open))
                    return madeAbsolute(image);
        }
    // Only the images in the download folder are tried; the folder itself is not tested as a CD.
    if (!search.downloads.empty())
        for (const fs::path& image : imagesIn(search.downloads))
            if (imageHolds(image, marks.searched, open))
                return madeAbsolute(image);
    return {};
}

} // namespace common
