/*
 * Chooses where the demos are read from, trying places in order of priority and stopping at the
 * first where a scan finds a demo. Folders and disc images both end up as a medium plus a folder
 * path in it, so the caller reads them alike. A place named by the demos option is final, even
 * when it fails. When the whole search fails, the program's folder is returned with a one-line
 * reason.
 */
#include "demobrowser/core/startup.h"

#include "common/cd_finder.h"
#include "common/cdpath.h"
#include "common/medium/folder_medium.h"
#include "demobrowser/core/catalogue.h"

namespace fs = std::filesystem;
namespace medium = common::medium;

namespace demobrowser::core {

fs::path programFolder(std::string_view startName) {
    std::size_t slash = startName.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // The slash is kept so that "/browser" gives "/" and not an empty path, which would read as no
    // folder.
    return fs::path(std::string(startName.substr(0, slash + 1)));
}

void enterProgramFolder(std::string_view startName) {
    fs::path folder = programFolder(startName);
    if (folder.empty())
        return;
    std::error_code ec; // a folder that cannot be entered leaves the current one
    fs::current_path(folder, ec);
}

namespace {

bool holdsDemos(const medium::Medium& medium, std::string_view folder) {
    // A folder that exists but lists no demo does not count, so the search goes on past it.
    return !scanDemoFolders(medium, folder).empty();
}

// A folder on disk, made absolute so that commands started in it find it again.
DemoSource folderSource(const fs::path& folder) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    // A trailing slash leaves the path without a file name, and parent_path takes it off:
    // "/cd/demos/" becomes "/cd/demos". The root has no name either and stays as it is.
    if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    // If no absolute path can be made, the folder is used as given.
    return {std::make_unique<medium::FolderMedium>(ec ? folder : absolute), {}, {}};
}

bool isFolder(const fs::path& path) {
    // With the error code, a missing or unreadable path reads as no folder instead of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The folder of an image that holds the demos: its "demos" folder, else its root; the
// "demos" folder when neither holds any, being where they belong.
std::string demosInImage(const medium::Medium& image) {
    std::optional<std::string> demos = image.resolve("demos");
    // A plain file called "demos" cannot hold any, so the name is dropped and the root is tried.
    if (demos && image.entry(*demos).value_or(medium::Entry{}).kind != medium::EntryKind::folder)
        demos.reset();
    if (demos && holdsDemos(image, *demos))
        return *demos;
    // The empty path stands for the medium's root.
    if (holdsDemos(image, ""))
        return {};
    return demos.value_or(std::string());
}

std::string noDemosIn(const std::string& where) {
    return "no demos in " + where + " (a demo is a folder holding its NAME.ini)";
}

DemoSource fromDemosOption(const fs::path& option, const MediumOpener& open) {
    // Each branch returns a source, with a problem where there are no demos, so a wrong option is
    // reported and not covered up by demos found elsewhere.
    std::error_code ec;
    const auto status = fs::status(option, ec);
    const std::string named = option.string();
    if (!fs::exists(status)) {
        DemoSource source = folderSource(option);
        // The status call may leave ec clear for a path that is merely missing, so that case gets
        // its message here.
        source.problem =
            "cannot open the demos folder " + named + ": " +
            (ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message());
        return source;
    }
    if (fs::is_directory(status)) {
        DemoSource source = folderSource(option);
        if (!holdsDemos(*source.medium, ""))
            source.problem = noDemosIn(named);
        return source;
    }
    try {
        DemoSource source{open(option), {}, {}};
        source.folder = demosInImage(*source.medium);
        // demosInImage also returns a folder when it found no demos, so the answer has to be
        // tested again.
        if (!holdsDemos(*source.medium, source.folder))
            source.problem = noDemosIn(named);
        return source;
    } catch (const medium::MediumError& e) {
        // Opening failed, so there is no medium from the image; a folder medium on the same path
        // takes its place and keeps the pointer usable.
        DemoSource source = folderSource(option);
        source.problem = e.what();
        return source;
    }
}

// The demos of a CD that is an image, when it holds some.
std::optional<DemoSource> fromImage(const fs::path& image, const MediumOpener& open, std::string& problem) {
    // An image that cannot be opened leaves its reason in `problem`; one that opens but holds no
    // demos leaves `problem` untouched. Either way the search can go on.
    try {
        DemoSource source{open(image), {}, {}};
        source.folder = demosInImage(*source.medium);
        if (holdsDemos(*source.medium, source.folder))
            return source;
    } catch (const medium::MediumError& e) {
        problem = e.what();
    }
    return std::nullopt;
}

} // namespace

DemoSource openDemoSource(const DemoSearch& search, const MediumOpener& open) {
    if (!search.demosOption.empty())
        return fromDemosOption(search.demosOption, open);
    if (!search.beside.empty() && isFolder(search.beside)) {
        // The source is built before the test because the scan needs a medium to read through.
        if (DemoSource beside = folderSource(search.beside); holdsDemos(*beside.medium, ""))
            return beside;
    }
    std::string imageProblem;
    // An image given as the CD is searched for demos directly, so it need not be recognised by
    // findCd first.
    if (!search.cdOption.empty() && !isFolder(search.cdOption) && fs::exists(search.cdOption))
        if (auto source = fromImage(search.cdOption, open, imageProblem))
            return std::move(*source);
    // The CD (a folder or an image) is known by the launcher's data; its demos are in it or beside it.
    const fs::path cd =
        common::findCd({search.current, search.cdOption, {}, search.mediaRoots, search.downloads},
                       common::kGrimvaleCd, open);
    if (!cd.empty() && !isFolder(cd)) {
        if (auto source = fromImage(cd, open, imageProblem))
            return std::move(*source);
    } else if (!cd.empty()) {
        // The CD's own folder goes before its parent: for /media/cd that is /media/cd/demos, then
        // /media/demos.
        for (const fs::path& place : {cd, cd.parent_path()})
            if (auto demos = common::findEntryNoCase(place, "demos"); !demos.empty() && isFolder(demos))
                if (DemoSource source = folderSource(demos); holdsDemos(*source.medium, ""))
                    return source;
    }
    DemoSource source = folderSource(search.beside);
    // An image that would not open explains the failure better than the general message, so its
    // reason goes first.
    if (!imageProblem.empty()) {
        source.problem = imageProblem;
        return source;
    }
    const std::string cdName =
        search.cdOption.empty() ? std::string("the CD") : "the CD folder " + search.cdOption.string();
    source.problem =
        "no demos found beside the program (" + search.beside.string() + ") nor in or beside " + cdName;
    return source;
}

} // namespace demobrowser::core
