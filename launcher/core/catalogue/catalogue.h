#pragma once

#include "common/medium/medium.h"
#include "launcher/core/catalogue/csv_table.h"
#include "launcher/core/catalogue/level_row.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::core::settings {
class SettingsStore;
}

namespace launcher::core::catalogue {

// A catalogue text (author or description) that cannot be read.
class CatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Which of the install screen's two lists a title is on.
enum class ListSide { Available, Installed };

// The install screen's two lists and details panel, as the catalogue fills them.
// Texts are bytes; the screen decodes them as Windows-1252.
class CatalogueView {
  public:
    virtual ~CatalogueView() = default;
    virtual void clearList(ListSide side) = 0;
    // The list keeps itself sorted without regard to case; a title may be added twice.
    virtual void addToList(ListSide side, const std::string& title) = 0;
    // Makes the first entry of the list the current one and returns its title; nothing
    // when the list is empty.
    virtual std::optional<std::string> selectFirst(ListSide side) = 0;
    virtual void setDirectoryText(const std::string& text) = 0; // already in lower case
    virtual void setAuthorLines(const std::vector<std::string>& lines) = 0;
    virtual void setDescriptionLines(const std::vector<std::string>& lines) = 0;
    virtual void repaint() = 0;
};

// A catalogue that is shown nowhere: what runs without a screen.
class NullCatalogueView : public CatalogueView {
  public:
    void clearList(ListSide) override {}
    void addToList(ListSide, const std::string&) override {}
    std::optional<std::string> selectFirst(ListSide) override { return std::nullopt; }
    void setDirectoryText(const std::string&) override {}
    void setAuthorLines(const std::vector<std::string>&) override {}
    void setDescriptionLines(const std::vector<std::string>&) override {}
    void repaint() override {}
};

// The level catalogue ("levels.csv" and the "levels" folder of the CD), read from the
// medium; without one nothing loads.
class Catalogue {
  public:
    explicit Catalogue(std::shared_ptr<const common::medium::Medium> medium = nullptr)
        : medium_(std::move(medium)) {}

    // Loads `name`.csv once and sorts every title into the available or installed list by
    // its "LevelFileName" in the settings store, then shows the first level. A missing
    // file loads nothing. Throws CsvError / CatalogueError / SettingsError.
    void loadLevels(const std::string& name, const std::filesystem::path& settingsFile, CatalogueView& view);
    // Sorts the loaded titles into the two lists again by the store as it is now (another
    // launcher may have installed or uninstalled levels), then shows the first level.
    void resortLevels(const std::filesystem::path& settingsFile, CatalogueView& view);
    // The loaded titles on the side the store puts them now, in catalogue order: what the
    // lists must hold.
    struct Sides {
        std::vector<std::string> available, installed;
    };
    Sides levelSides(const std::filesystem::path& settingsFile);
    // Fills the details panel from the first row of `title`. Throws CatalogueError naming
    // a text that cannot be read; the panel keeps what it had from there on.
    void showLevel(const std::string& title, CatalogueView& view);
    void freeLevels();

    bool loaded() const { return loaded_; }
    const std::string& catalogueName() const { return catalogueName_; }
    // Every level in catalogue order; none when nothing is loaded.
    const std::vector<LevelRow>& levels() const { return levels_; }
    // The first row titled exactly `title`; null when none. Throws CsvError for a row too
    // short to hold a title that comes before it.
    const LevelRow* findLevel(const std::string& title) const {
        return core::catalogue::findLevel(levels_, title);
    }
    // The same, but a title the catalogue lacks reads every field empty.
    const LevelRow& level(const std::string& title) const;
    // The medium the catalogue reads; null when it was given none.
    const common::medium::Medium* medium() const { return medium_.get(); }

    // The CD's folder as the details panel names it (cdFolderText()).
    void setCdDir(std::string dir) { cdDir_ = std::move(dir); }

    // A few lines of author or description fill their panel: a larger file is refused.
    static constexpr std::uintmax_t kTextLimit = 1024 * 1024;

  private:
    Sides sidesIn(const settings::SettingsStore& store);
    void sortIntoLists(const settings::SettingsStore& store, CatalogueView& view);
    std::vector<std::string> readText(const std::string& baseName) const;

    std::shared_ptr<const common::medium::Medium> medium_;
    std::vector<LevelRow> levels_;
    std::string catalogueName_;
    bool loaded_ = false;
    std::string cdDir_;
};

// What the user named as the CD (a folder or an image) with one trailing "/" removed (the
// root "/" gives the empty text).
std::string cdFolderText(const common::medium::Medium& medium);

} // namespace launcher::core::catalogue
