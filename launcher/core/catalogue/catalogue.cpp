#include "launcher/core/catalogue/catalogue.h"

#include "common/cdpath.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/install/medium_path.h"
#include "launcher/core/settings/settings.h"
#include "launcher/core/text.h"

namespace fs = std::filesystem;

namespace launcher::core::catalogue {

void Catalogue::loadLevels(const std::string& name, const fs::path& settingsFile, CatalogueView& view) {
    fs::path file = common::resolveCdPath(name + ".csv", cdRoot_);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || name == catalogueName_)
        return;
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    catalogueName_ = name;
    view.clearList(ListSide::Available);
    CsvTable table;
    table.open(file);
    levels_ = levelRows(table);
    loaded_ = true;
    sortIntoLists(store, view);
    store.release();
}

void Catalogue::resortLevels(const fs::path& settingsFile, CatalogueView& view) {
    if (!loaded_)
        return;
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    view.clearList(ListSide::Available);
    view.clearList(ListSide::Installed);
    sortIntoLists(store, view);
    store.release();
}

Catalogue::Sides Catalogue::levelSides(const fs::path& settingsFile) {
    if (!loaded_)
        return {};
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    Sides sides = sidesIn(store);
    store.release();
    return sides;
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
    view.setDirectoryText(lowerBytes(cdDir_ + "/" + catalogueName_ + "/" + shown.directory()));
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
    fs::path file;
    try {
        file = install::resolveOnMedium(dataName, cdRoot_);
    } catch (const install::MediumPathError&) {
        throw CatalogueError("Cannot open file " + dataName + " (it is not on the CD)");
    }
    common::FileBytes text = common::readWholeFile(file, kTextLimit);
    if (text.failure == common::ReadFailure::missing)
        throw CatalogueError("Cannot open file " + dataName);
    if (!text)
        throw CatalogueError("Cannot read file " + dataName + " (" + common::describe(text, kTextLimit) +
                             ")");
    return common::splitLines(text.bytes);
}

std::string currentCdDir() {
    std::error_code ec;
    std::string dir = fs::current_path(ec).string();
    if (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace launcher::core::catalogue
