/*
 * Looks for Quake's data in well-known folders and judges what a folder holds. probeKnownPlaces
 * walks the list from knownQuakePlaces in order and passes each folder to inspectQuakeFolder, so
 * the order of that list decides which of several copies wins. isProtectedFolder stands apart and
 * works on the path's text alone.
 */
#include "launcher/core/quake_data.h"

#include "common/cdpath.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/steam_libraries.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace launcher::core {
namespace {

bool isFile(const fs::path& path) {
    // The error_code overload gives false for a missing or unreadable path instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string asFolderText(const fs::path& folder) {
    std::string text = folder.string();
    // "/games/quake" becomes "/games/quake/"; a text that already ends in a slash is unchanged.
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// The re-release keeps everything in one pak0.pak beside its own launcher data.
bool isRerelease(const fs::path& folder) {
    // filename() is empty for a path with a trailing slash, so "rerelease/" has to be recognised
    // by QuakeEX.kpf instead.
    return common::equalsIgnoringAsciiCase(folder.filename().string(), "rerelease") ||
           isFile(common::findEntryNoCase(folder, "QuakeEX.kpf"));
}

} // namespace

QuakeFolderContents inspectQuakeFolder(const fs::path& folder) {
    QuakeFolderContents contents;
    // Set before the id1 check, so the executable is reported even when there is no id1 folder.
    contents.quakeExe = isFile(common::findEntryNoCase(folder, "quake.exe"));
    fs::path id1 = common::findEntryNoCase(folder, "id1");
    if (!isFolder(id1))
        return contents;
    contents.id1 = id1;
    contents.pak0 = isFile(common::findEntryNoCase(id1, "pak0.pak"));
    // pak1.pak is enough for registered, even without pak0.pak. A lone pak0.pak means shareware,
    // unless the folder is a re-release, where it means registered.
    if (isFile(common::findEntryNoCase(id1, "pak1.pak")) || (contents.pak0 && isRerelease(folder)))
        contents.edition = QuakeEdition::registered;
    else if (contents.pak0)
        contents.edition = QuakeEdition::shareware;
    return contents;
}

std::vector<fs::path> knownQuakePlaces(const UserPlaces& places) {
    // Nothing here promises that a listed folder exists; the caller has to inspect each one.
    std::vector<fs::path> out;
    for (const fs::path& library : steamLibraries(places)) {
        fs::path quake = common::resolveCaseInsensitive(library / "steamapps" / "common" / "Quake");
        // The main folder goes ahead of its rerelease subfolder, so it wins when both hold a full
        // edition.
        out.push_back(quake);
        out.push_back(common::resolveCaseInsensitive(quake / "rerelease"));
    }
    out.push_back(places.system("/usr/share/games/quake"));
    out.push_back(places.system("/usr/local/share/quake"));
    if (places.home.empty())
        return out;
    for (const char* engine : {".quakespasm", ".ironwail", ".darkplaces", ".vkquake"})
        out.push_back(places.home / engine);
    std::vector<common::FolderEntry> apps;
    if (common::listFolder(places.home / ".var" / "app", apps))
        for (const auto& app : apps)
            if (app.type == common::EntryType::folder)
                out.push_back(places.home / ".var" / "app" / app.name / "data");
    out.push_back(places.home / "quake");
    out.push_back(places.home / "Quake");
    return out;
}

std::optional<FoundQuake> probeKnownPlaces(const UserPlaces& places) {
    std::optional<FoundQuake> shareware;
    for (const fs::path& place : knownQuakePlaces(places)) {
        QuakeFolderContents contents = inspectQuakeFolder(place);
        if (!contents.qualifies())
            continue;
        // The first qualifying folder that is not shareware ends the search. The first shareware
        // one is only remembered, and returned if nothing better turns up.
        if (contents.edition != QuakeEdition::shareware)
            return FoundQuake{asFolderText(place), contents.edition};
        if (!shareware)
            shareware = FoundQuake{asFolderText(place), contents.edition};
    }
    return shareware;
}

bool isProtectedFolder(const fs::path& folder, const UserPlaces& places) {
    // Normalising is textual and follows no links: "/home/../usr/share" becomes "/usr/share"
    // before the tests.
    fs::path absolute = folder.lexically_normal();
    for (const fs::path& part : absolute)
        if (common::equalsIgnoringAsciiCase(part.string(), "steamapps"))
            return true;
    fs::path usr = places.system("/usr").lexically_normal();
    // Compares whole path parts, so "/usr/share" lies under "/usr" but "/usrlocal" does not.
    // Reaching usr.end() means every part of it matched.
    auto [end, _] = std::mismatch(usr.begin(), usr.end(), absolute.begin(), absolute.end());
    return end == usr.end();
}

} // namespace launcher::core
