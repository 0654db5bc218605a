/*
 * Tells which Quake a folder holds, and picks the best one among the usual install places.
 * inspectQuakeFolder judges a single folder by its files, looking into pak0.pak only when pak1.pak
 * is missing; preference ranks the result; probeKnownPlaces applies both to the list from
 * knownQuakePlaces. Separately, isProtectedFolder decides from a folder's path, as written and
 * with links resolved, whether it must be left unchanged.
 */
#include "launcher/core/quake/quake_data.h"

#include "common/cdpath.h"
#include "common/file_status.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/quake/pak_directory.h"
#include "launcher/core/quake/steam_libraries.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

std::string asFolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// The shareware's pak0 holds the first episode only; the re-release's holds the whole game,
// with the file whose presence engines take for the registered game.
bool holdsWholeGame(const fs::path& pak0) {
    // "maps/e2m1.bsp" passes, with '2' at index 6 and 'm' at index 7; "maps/e1m1.bsp" and
    // "maps/end.bsp" fail at index 6. The size test comes first to keep both indexes in range.
    return pakHoldsAny(pak0, [](std::string_view name) {
        return common::equalsIgnoringAsciiCase(name, "gfx/pop.lmp") ||
               (name.size() > 8 && common::equalsIgnoringAsciiCase(name.substr(0, 6), "maps/e") &&
                name[6] >= '2' && name[6] <= '4' && (name[7] == 'm' || name[7] == 'M'));
    });
}

} // namespace

QuakeFolderContents inspectQuakeFolder(const fs::path& folder) {
    QuakeFolderContents contents;
    contents.quakeExe = common::isFile(common::findEntryNoCase(folder, "quake.exe"));
    fs::path id1 = common::findEntryNoCase(folder, "id1");
    // Without id1 the path stays empty, so qualifies() is false even when quake.exe was found.
    if (!common::isFolder(id1))
        return contents;
    contents.id1 = id1;
    fs::path pak0 = common::findEntryNoCase(id1, "pak0.pak");
    contents.pak0 = common::isFile(pak0);
    // pak1.pak settles the edition by itself, which saves reading pak0's directory. A pak0 that
    // cannot be read as an archive counts as shareware, because pakHoldsAny then returns false.
    if (common::isFile(common::findEntryNoCase(id1, "pak1.pak")))
        contents.edition = QuakeEdition::registered;
    else if (contents.pak0)
        contents.edition = holdsWholeGame(pak0) ? QuakeEdition::rerelease : QuakeEdition::shareware;
    return contents;
}

// Callers only compare these numbers, and on equal rank they keep the folder they already have.
int preference(QuakeEdition edition) {
    switch (edition) {
    case QuakeEdition::shareware:
        return 0;
    case QuakeEdition::rerelease:
        return 1;
    case QuakeEdition::unknown:
    case QuakeEdition::registered:
        break;
    }
    return 2;
}

std::vector<fs::path> knownQuakePlaces(const UserPlaces& places) {
    std::vector<fs::path> out;
    for (const fs::path& library : steamLibraries(places)) {
        fs::path quake = common::resolveCaseInsensitive(library / "steamapps" / "common" / "Quake");
        out.push_back(quake);
        // The rerelease folder follows its parent, so the parent wins when both hold editions of
        // equal rank.
        out.push_back(common::resolveCaseInsensitive(quake / "rerelease"));
    }
    out.push_back(places.system("/usr/share/games/quake"));
    out.push_back(places.system("/usr/local/share/quake"));
    // With an empty home the paths below would be relative and would depend on the working
    // directory.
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
    const int mostPreferred = preference(QuakeEdition::registered);
    std::optional<FoundQuake> best;
    for (const fs::path& place : knownQuakePlaces(places)) {
        QuakeFolderContents contents = inspectQuakeFolder(place);
        // With `<=` an equal edition found later does not replace the earlier one, so the order of
        // knownQuakePlaces breaks ties.
        if (!contents.qualifies() || (best && preference(contents.edition) <= preference(best->edition)))
            continue;
        best = FoundQuake{asFolderText(place), contents.edition};
        // Nothing can outrank this edition, so the remaining places need no disk access.
        if (preference(best->edition) == mostPreferred)
            break;
    }
    return best;
}

namespace {

bool protectedAsWritten(const fs::path& folder, const fs::path& usr) {
    fs::path absolute = folder.lexically_normal();
    // Whole path components are compared, so a folder named "steamapps-old" does not match.
    for (const fs::path& part : absolute)
        if (common::equalsIgnoringAsciiCase(part.string(), "steamapps"))
            return true;
    // The folder lies at or below `usr` when every component of `usr` leads its path: "/usr/share"
    // does, "/usrlocal" does not. Passing both ends keeps a shorter folder path from being
    // overrun.
    auto [end, _] = std::mismatch(usr.begin(), usr.end(), absolute.begin(), absolute.end());
    return end == usr.end();
}

} // namespace

bool isProtectedFolder(const fs::path& folder, const UserPlaces& places) {
    const fs::path usr = places.system("/usr").lexically_normal();
    if (protectedAsWritten(folder, usr))
        return true;
    // A link (~/Quake to a Steam library's copy) leads where the files are written.
    std::error_code ec, usrError;
    // The weak form also accepts a folder that does not exist yet, resolving the part that does.
    const fs::path real = fs::weakly_canonical(folder, ec);
    const fs::path realUsr = fs::weakly_canonical(usr, usrError);
    // The resolved folder is compared with both spellings of /usr, since that may itself be a
    // link.
    return !ec && (protectedAsWritten(real, usr) || (!usrError && protectedAsWritten(real, realUsr)));
}

} // namespace launcher::core::quake
