/*
 * Reads the level table from the medium and shares its titles out between two lists by what the
 * settings store records. Loading and resorting both end in sortIntoLists(), which fills the view,
 * selects a first title and shows its details. The sides are worked out from the store at each
 * call and not kept, so they follow changes made elsewhere. Author and description texts are read
 * from the medium when a level is shown.
 */
#include "launcher/core/catalogue/catalogue.h"

#include "common/text.h"
#include "launcher/core/cd_file.h"
#include "launcher/core/install/medium_path.h"
#include "launcher/core/settings/settings.h"
#include "launcher/core/text.h"

namespace fs = std::filesystem;

namespace launcher::core::catalogue {

void Catalogue::loadLevels(const std::string& name, const fs::path& settingsFile, CatalogueView& view) {
    if (!medium_ || name == catalogueName_)
        return;
    const std::optional<std::string> file = medium_->resolve(name + ".csv");
    const std::optional<common::medium::Entry> entry = file ? medium_->entry(*file) : std::nullopt;
    if (!entry || entry->kind != common::medium::EntryKind::file)
        return;
    // Read before anything is changed, so a store that cannot be read leaves catalogue and view as
    // they were.
    const settings::SettingsStore store = settings::SettingsStore::read(settingsFile);
    catalogueName_ = name;
    view.clearList(ListSide::Available);
    CsvTable table;
    table.open(*medium_, *file);
    levels_ = levelRows(table);
    loaded_ = true;
    sortIntoLists(store, view);
}

void Catalogue::resortLevels(const fs::path& settingsFile, CatalogueView& view) {
    if (!loaded_)
        return;
    const settings::SettingsStore store = settings::SettingsStore::read(settingsFile);
    view.clearList(ListSide::Available);
    view.clearList(ListSide::Installed);
    sortIntoLists(store, view);
}

Catalogue::Sides Catalogue::levelSides(const fs::path& settingsFile) {
    if (!loaded_)
        return {};
    return sidesIn(settings::SettingsStore::read(settingsFile));
}

Catalogue::Sides Catalogue::sidesIn(const settings::SettingsStore& store) {
    Sides sides;
    for (const LevelRow& level : levels_) {
        std::string title = level.title();
        bool installed = !store.readString(title, "LevelFileName").empty();
        (installed ? sides.installed : sides.available).push_back(std::move(title));
    }
    return sides;
}

void Catalogue::sortIntoLists(const settings::SettingsStore& store, CatalogueView& view) {
    Sides sides = sidesIn(store);
    for (const auto& title : sides.available)
        view.addToList(ListSide::Available, title);
    for (const auto& title : sides.installed)
        view.addToList(ListSide::Installed, title);
    // The available list goes first and the installed one is tried when it is empty. A view that
    // selects nothing gets no details.
    auto first = view.selectFirst(ListSide::Available);
    if (!first)
        first = view.selectFirst(ListSide::Installed);
    if (first)
        showLevel(*first, view);
    view.repaint();
}

void Catalogue::showLevel(const std::string& title, CatalogueView& view) {
    if (!loaded_)
        return;
    const LevelRow& shown = level(title);
    // For display alone: "/mnt/CD", "levels" and "Abc" give "/mnt/cd/levels/abc". Files are found
    // through the medium, not by this text.
    view.setDirectoryText(lowerBytes(cdDir_ + "/" + catalogueName_ + "/" + shown.directory()));
    // The fields are read before the author lines are set, so a row that is too short throws with
    // just the directory text changed.
    const std::string authorFile = shown.authorFile();
    const std::string descFile = shown.descFile();
    (void)shown.screenFile(); // no screen shows it, but a row too short for it is refused all the same
    if (authorFile.empty())
        view.setAuthorLines({"Anonymous"});
    else
        view.setAuthorLines(readText(authorFile));
    if (descFile.empty())
        view.setDescriptionLines({"No description available."});
    else
        view.setDescriptionLines(readText(descFile));
}

const LevelRow& Catalogue::level(const std::string& title) const {
    // Static because a reference to it is returned. A found row is a reference into levels_ and
    // lasts until the levels are loaded anew or freed.
    static const LevelRow none;
    const LevelRow* found = findLevel(title);
    return found ? *found : none;
}

void Catalogue::freeLevels() {
    levels_.clear();
    loaded_ = false;
}

std::vector<std::string> Catalogue::readText(const std::string& baseName) const {
    std::string dataName = catalogueName_ + "\\desc\\" + baseName + ".txt";
    try {
        // The result is dropped: the call is there to turn a path that does not resolve into a
        // CatalogueError naming the text.
        install::resolveOnMedium(dataName, *medium_);
    } catch (const install::MediumPathError&) {
        throw CatalogueError("Cannot open file " + dataName + " (it is not on the CD)");
    }
    const CdFile text = readCdFile(*medium_, dataName, kTextLimit);
    if (text.failure == common::ReadFailure::missing)
        throw CatalogueError("Cannot open file " + dataName);
    // Failures other than a missing file, with their reason.
    if (!text)
        throw CatalogueError("Cannot read file " + dataName + " (" + text.why + ")");
    return common::splitLines(text.bytes);
}

std::string cdFolderText(const common::medium::Medium& medium) {
    std::string dir = medium.origin().string();
    // For the root this leaves nothing, so the path built in showLevel() starts with one slash,
    // not two.
    if (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace launcher::core::catalogue
