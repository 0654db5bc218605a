/*
 * Loads a CD's level catalogue and checks the two title lists and the panel that shows one level.
 * loadLevels() reads the CSV file, sorts each title into the available or installed list by what
 * the settings store says, and shows a first level at once, so errors in that level's texts
 * already come out of loading. RecordingView keeps what was last sent to the screen, which lets a
 * test see how far the panel was filled before an error. The last two tests use a medium held in
 * memory to cover damaged files and the name shown for the CD.
 */
#include "launcher/core/catalogue/catalogue.h"

#include "fixtures.h"
#include "launcher/core/settings/settings.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Titles = std::vector<std::string>;

// Every case reads the CD from a folder and from the same files with no path on disk.
class CatalogueTest : public ::testing::TestWithParam<MediumKind> {
  protected:
    std::shared_ptr<const common::medium::Medium> medium() { return mediumOf(cd, GetParam()); }
    // Must stay ahead of cd and settings, whose initial values use it: members are set up in the
    // order they are declared.
    TempDir dir;
    fs::path cd = dir.path() / "cd";
    fs::path settings = dir.path() / "home" / "Grimvale.ini";
    RecordingView view;

    void SetUp() override {
        // Two rows share the title "Zeta Keep" but differ in folder and map, so a test can tell
        // which one was taken. The description is stored as ZDESC.TXT while the row says zdesc, so
        // finding it depends on ignoring case.
        writeFile(cd / "levels.csv", "Title,Directory,DirSize,LevelName,AuthorFile,DescFile,ScreenFile\r\n"
                                     "\"Zeta Keep\",Zeta,100,zeta1,zauth,zdesc,zshot\r\n"
                                     "\"alpha Gate\",ALPHA,100,alpha1,,,\r\n"
                                     "\"Zeta Keep\",Other,5,zeta2,,,\r\n"
                                     "\"Mid Hall\",mid,100,mid1,mauth,,\r\n");
        writeFile(cd / "levels" / "desc" / "zauth.txt", "Ann Author\r\nann@example.org\r\n");
        writeFile(cd / "levels" / "desc" / "ZDESC.TXT", "A keep.\r\n\r\nCold\xe9.");
        writeFile(cd / "levels" / "desc" / "mauth.txt", "Mo");
    }
    // LevelFileName in the section named after the title is what makes a level count as installed;
    // an empty value does not.
    void markInstalled(const std::string& title, const std::string& levelName) {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString(title, "LevelFileName", levelName);
        store.release();
    }
};

TEST_P(CatalogueTest, SortsTitlesByStoreAndShowsFirstAvailable) {
    markInstalled("Mid Hall", "mid1");
    markInstalled("alpha Gate", ""); // an empty map name is not installed
    catalogue::Catalogue catalogue(medium());
    catalogue.loadLevels("levels", settings, view);
    EXPECT_TRUE(catalogue.loaded());
    EXPECT_EQ(catalogue.catalogueName(), "levels");
    // "alpha Gate" comes before "Zeta Keep", so the order ignores case: by plain byte value a
    // capital Z would come first. Both rows with the same title are listed.
    EXPECT_EQ(view.lists[catalogue::ListSide::Available], (Titles{"alpha Gate", "Zeta Keep", "Zeta Keep"}));
    EXPECT_EQ(view.lists[catalogue::ListSide::Installed], (Titles{"Mid Hall"}));
    // Before the screen was ever shown CdDir is empty.
    EXPECT_EQ(view.directory, "/levels/alpha");
    EXPECT_EQ(view.author, Titles{"Anonymous"});
    EXPECT_EQ(view.description, Titles{"No description available."});
    EXPECT_GE(view.paints, 1);
}

TEST_P(CatalogueTest, EveryLevelInstalledShowsFirstInstalled) {
    // Three titles install four rows, because the store knows a level by its title and "Zeta Keep"
    // has two rows.
    for (auto t : {"Zeta Keep", "alpha Gate", "Mid Hall"})
        markInstalled(t, "m");
    catalogue::Catalogue catalogue(medium());
    catalogue.loadLevels("levels", settings, view);
    EXPECT_TRUE(view.lists[catalogue::ListSide::Available].empty());
    EXPECT_EQ(view.lists[catalogue::ListSide::Installed].size(), 4u);
    // With nothing available, the first installed title in sorted order, "alpha Gate", is selected
    // and shown.
    EXPECT_EQ(view.current[catalogue::ListSide::Installed], 0u);
    EXPECT_EQ(view.directory, "/levels/alpha");
}

// The first of two rows with one title wins; an unknown title reads every column empty.
TEST_P(CatalogueTest, ShowLevelFillsPanel) {
    struct Case {
        const char *title, *cdDir, *directory;
        Titles author, description;
        const char* levelName;
    };
    catalogue::Catalogue catalogue(medium());
    catalogue.loadLevels("levels", settings, view);
    for (const auto& c :
         {Case{"Zeta Keep",
               "/Media/CDROM",
               "/media/cdrom/levels/zeta",
               {"Ann Author", "ann@example.org"},
               {"A keep.", "", "Cold\xe9."},
               "zeta1"},
          Case{"Nowhere", "/CD", "/cd/levels/", {"Anonymous"}, {"No description available."}, ""}}) {
        SCOPED_TRACE(c.title);
        // The folder text is put in front of the level's path and the whole is shown in lower
        // case: "/Media/CDROM" and "Zeta" give "/media/cdrom/levels/zeta".
        catalogue.setCdDir(c.cdDir);
        catalogue.showLevel(c.title, view);
        EXPECT_EQ(view.directory, c.directory);
        EXPECT_EQ(view.author, c.author);
        EXPECT_EQ(view.description, c.description);
        // level() gives a row with empty columns for an unknown title, where findLevel() gives a
        // null pointer.
        EXPECT_EQ(catalogue.level(c.title).levelName(), c.levelName);
    }
    EXPECT_EQ(catalogue.findLevel("Nowhere"), nullptr);
    // Compares addresses, so it must be the first row itself and not the later one with the same
    // title.
    EXPECT_EQ(catalogue.findLevel("Zeta Keep"), &catalogue.levels()[0]);
    catalogue.showLevel("Zeta Keep", view);
    EXPECT_EQ(catalogue.level("Zeta Keep").screenFile(), "zshot");
}

TEST_P(CatalogueTest, LevelsComeInCatalogueOrder) {
    catalogue::Catalogue catalogue(medium());
    EXPECT_TRUE(catalogue.levels().empty());
    catalogue.loadLevels("levels", settings, view);
    Titles titles, maps;
    for (const catalogue::LevelRow& level : catalogue.levels()) {
        titles.push_back(level.title());
        maps.push_back(level.levelName());
    }
    // levels() keeps the order of the file and its repeated title; only the lists in the view are
    // sorted.
    EXPECT_EQ(titles, (Titles{"Zeta Keep", "alpha Gate", "Zeta Keep", "Mid Hall"}));
    EXPECT_EQ(maps, (Titles{"zeta1", "alpha1", "zeta2", "mid1"}));
}

// A row too short for a field loads and lists; showing that level is the error.
TEST_P(CatalogueTest, ARowTooShortForAFieldFailsWhenShown) {
    // The row "Full" ends in a comma, so its AuthorFile is there but empty; "Short" has two fields
    // and no third. "Full" sorts first and is the one shown on loading, which is why loading
    // succeeds.
    writeFile(cd / "levels.csv", "Title,Directory,AuthorFile\r\nFull,f,\r\nShort,s\r\n");
    catalogue::Catalogue catalogue(medium());
    catalogue.loadLevels("levels", settings, view);
    EXPECT_EQ(view.lists[catalogue::ListSide::Available], (Titles{"Full", "Short"}));
    EXPECT_EQ(view.directory, "/levels/f");
    EXPECT_THROW(catalogue.showLevel("Short", view), catalogue::CsvError);
    EXPECT_EQ(view.directory, "/levels/s"); // read before the missing field
    EXPECT_NO_THROW(catalogue.showLevel("Full", view));
}

TEST_P(CatalogueTest, MissingTextIsAnErrorNamingTheFile) {
    // The only level is shown while loading, so the missing description already makes loadLevels()
    // throw. The catalogue says "gone", and the message must name the file with its .txt ending.
    writeFile(cd / "levels.csv", "Title,Directory,AuthorFile,DescFile\r\nA,a,,gone\r\n");
    catalogue::Catalogue catalogue(medium());
    try {
        catalogue.loadLevels("levels", settings, view);
        FAIL() << "no error";
    } catch (const catalogue::CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find("gone.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(view.author, Titles{"Anonymous"}); // filled before the failing text
    EXPECT_TRUE(view.description.empty());
}

// A text the catalogue names is read from the CD only: a ".." part or a link that leads
// off it is refused, and nothing of the file reaches the panel.
TEST_P(CatalogueTest, TextsOffTheCdAreRefused) {
    // The folder lies beside cd. From cd/levels/desc three ".." parts lead up to the temporary
    // folder, so "../../../outside/secret" with .txt added would reach a file that really exists;
    // a refusal is therefore not just a file that was not found.
    writeFile(dir.path() / "outside" / "secret.txt", "secret");
    fs::create_symlink(dir.path() / "outside" / "secret.txt", cd / "levels" / "desc" / "linked.txt");
    for (std::string name : {"..\\..\\..\\outside\\secret", "../../../outside/secret", "linked"}) {
        SCOPED_TRACE(name);
        if (name == "linked" && GetParam() == MediumKind::memory)
            continue; // only a folder has links
        // Written before medium() is called, so that the medium made in this round has the new
        // row.
        writeFile(cd / "levels.csv", "Title,Directory,AuthorFile,DescFile\r\nA,a,,\"" + name + "\"\r\n");
        // A new panel for each name, so text left from an earlier round cannot hide a failure or
        // cause one.
        RecordingView panel;
        catalogue::Catalogue catalogue(medium());
        try {
            catalogue.loadLevels("levels", settings, panel);
            ADD_FAILURE() << "no error";
        } catch (const catalogue::CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find("not on the CD"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(panel.description.empty());
    }
}

TEST_P(CatalogueTest, MissingCatalogueLoadsNothingAndLoadsOnce) {
    catalogue::Catalogue catalogue(medium());
    catalogue.loadLevels("nothere", settings, view);
    EXPECT_FALSE(catalogue.loaded());
    EXPECT_TRUE(view.lists[catalogue::ListSide::Available].empty());
    // Must do nothing rather than throw or show default texts, because no catalogue is loaded.
    catalogue.showLevel("Zeta Keep", view); // nothing loaded: nothing shown
    EXPECT_TRUE(view.directory.empty());

    catalogue.loadLevels("levels", settings, view);
    // Emptied so that a second load would be noticed: had it filled the lists again, they would
    // have entries below.
    view.lists.clear();
    catalogue.loadLevels("levels", settings, view); // same name: already loaded
    EXPECT_TRUE(view.lists.empty());
    EXPECT_TRUE(fs::exists(settings)); // opening the store creates it

    // After freeing, the catalogue is back to its unloaded state, with no rows.
    catalogue.freeLevels();
    EXPECT_FALSE(catalogue.loaded());
    EXPECT_TRUE(catalogue.levels().empty());
}

INSTANTIATE_TEST_SUITE_P(Media, CatalogueTest, ::testing::Values(MediumKind::folder, MediumKind::memory),
                         mediumKindName);

// A damaged image: the catalogue, or a text, that cannot be read is an error naming it.
TEST(CatalogueOnDamagedMedium, AFileTheMediumFailsToReadIsAnErrorNamingIt) {
    TempDir dir;
    struct Case {
        const char *damaged, *named;
    };
    // damaged is the name as the medium stores it, and named is what the message must contain: the
    // text is reported as "d.txt", the form made from the catalogue's entry, although the file is
    // D.TXT.
    for (const auto& c : {Case{"levels.csv", "levels.csv"}, Case{"levels/desc/D.TXT", "d.txt"}}) {
        SCOPED_TRACE(c.damaged);
        auto medium = std::make_shared<testsupport::MemoryMedium>(std::map<std::string, std::string>{
            {"levels.csv", "Title,Directory,AuthorFile,DescFile\r\nA,a,,d\r\n"},
            {"levels/desc/D.TXT", "text"}});
        medium->damaged.insert(c.damaged);
        RecordingView panel;
        catalogue::Catalogue catalogue(medium);
        try {
            catalogue.loadLevels("levels", dir.path() / "Grimvale.ini", panel);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(panel.description.empty());
    }
}

// The panel names the CD as the user named it: a folder or an image.
TEST(CatalogueCdDir, IsWhatTheUserNamedWithoutOneTrailingSlash) {
    // A single "/" becomes empty text, so that adding "/levels/..." after it does not give two
    // slashes. An image keeps its file name.
    for (auto [origin, text] :
         std::vector<std::pair<std::string, std::string>>{{"/media/cdrom/", "/media/cdrom"},
                                                          {"/media/cdrom", "/media/cdrom"},
                                                          {"/", ""},
                                                          {"/home/p/cd.iso", "/home/p/cd.iso"}}) {
        testsupport::MemoryMedium medium({}, origin);
        EXPECT_EQ(catalogue::cdFolderText(medium), text) << origin;
    }
}

} // namespace
