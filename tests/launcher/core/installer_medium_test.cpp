// The install reads the level from the medium: a folder, or a disc image that has no path on
// disk (here its files in memory). Both give the same files, records and progress steps.
#include "launcher/core/install/installer.h"

#include "fixtures.h"
#include "launcher/core/settings/settings.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Strings = std::vector<std::string>;

class InstallFromMedium : public ::testing::TestWithParam<MediumKind> {
  protected:
    TempDir dir;
    fs::path cd = dir.path() / "cd";
    fs::path quake = dir.path() / "quake";
    fs::path settings = dir.path() / "Grimvale.ini";
    RecordingView view;
    std::string currentQuakeDir = quake.string() + "/";
    uint64_t free = uint64_t(1) << 40;

    void SetUp() override {
        writeFile(cd / "levels.csv", "Title,Directory,DirSize,LevelName\r\n"
                                     "Keep,KEEP,100,keep1\r\n"
                                     "Small,KEEP,1,keep1\r\n");
        writeFile(cd / "LEVELS" / "Keep" / "A.BSP", "aaa");
        writeFile(cd / "LEVELS" / "Keep" / "sub" / "b.bsp", std::string(70000, 'b'));
        writeFile(cd / "LEVELS" / "Keep" / "sub" / "c.wav", "c");
        makeQuake(quake);
    }
    // Installs `title` from the CD as `kind` reads it, with `damaged` files failing to read.
    bool install(MediumKind kind, RecordingFeedback& ui, const std::string& title, Strings damaged = {}) {
        std::shared_ptr<const common::medium::Medium> medium;
        if (kind == MediumKind::memory) {
            auto memory = memoryMediumOf(cd);
            memory->damaged.insert(damaged.begin(), damaged.end());
            medium = memory;
        } else {
            medium = common::medium::openMedium(cd);
        }
        catalogue::Catalogue catalogue(medium);
        catalogue.loadLevels("levels", settings, view);
        install::InstallSetup setup{
            catalogue, view, ui, currentQuakeDir, {settings, {}, ""}, [this](const std::string&) {
                return std::optional<uint64_t>(free);
            }};
        return install::install(setup, title);
    }
    bool uninstall(const std::string& title) {
        RecordingFeedback ui;
        catalogue::Catalogue catalogue(memoryMediumOf(cd));
        catalogue.loadLevels("levels", settings, view);
        install::InstallSetup setup{catalogue, view, ui, currentQuakeDir, {settings, {}, ""}};
        return install::uninstall(setup, title);
    }
    std::string game(const std::string& rest) const { return (quake / "Grimvale" / rest).string(); }
    std::string value(const std::string& section, const std::string& name) const {
        return settings::SettingsStore::open(settings).readString(section, name);
    }
    Strings records(const std::string& title, const std::string& kind) const {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        Strings out;
        for (int n = 1; !store.readString(title, kind + std::to_string(n)).empty(); ++n)
            out.push_back(store.readString(title, kind + std::to_string(n)));
        return out;
    }
};

TEST_P(InstallFromMedium, CopiesAndRecordsTheLevelWithTheStepsOfAFolder) {
    RecordingFeedback fromFolder;
    ASSERT_TRUE(install(MediumKind::folder, fromFolder, "Keep"));
    const Strings folderFiles = records("Keep", "File"), folderFolders = records("Keep", "Folder");
    ASSERT_TRUE(uninstall("Keep"));
    ASSERT_FALSE(fs::exists(game("maps/sub/b.bsp")));

    RecordingFeedback ui;
    ASSERT_TRUE(install(GetParam(), ui, "Keep"));
    EXPECT_EQ(records("Keep", "File"),
              (Strings{game("maps/a.bsp"), game("maps/sub/b.bsp"), game("maps/sub/c.wav")}));
    EXPECT_EQ(records("Keep", "File"), folderFiles);
    EXPECT_EQ(records("Keep", "Folder"), folderFolders);
    EXPECT_EQ(readFile(game("maps/a.bsp")), "aaa");
    EXPECT_EQ(readFile(game("maps/sub/b.bsp")), std::string(70000, 'b'));
    EXPECT_EQ(value("Keep", "LevelFileName"), "keep1");
    EXPECT_EQ(ui.steps, fromFolder.steps);
    EXPECT_EQ(ui.status(), "");
}

// The row's DirSize is a claim: the free space is tested against the entries' sizes.
TEST_P(InstallFromMedium, FreeSpaceIsTestedAgainstTheEntriesSizes) {
    RecordingFeedback ui;
    free = 70004; // the files hold 70,004 bytes
    EXPECT_FALSE(install(GetParam(), ui, "Small"));
    EXPECT_EQ(ui.status(), "Insufficient disk space");
    EXPECT_FALSE(fs::exists(game("maps")));
    free = 70005;
    EXPECT_TRUE(install(GetParam(), ui, "Small"));
}

// Stopped in the middle of the large file, the copy is taken back whole, as from a folder.
TEST_P(InstallFromMedium, AStoppedInstallIsTakenBackWhole) {
    StoppingFeedback stopping;
    stopping.when = [&] { return fs::exists(game("maps/sub/b.bsp")); };
    EXPECT_FALSE(install(GetParam(), stopping, "Keep"));
    EXPECT_EQ(stopping.status(), "Stopped");
    EXPECT_TRUE(filesBelow(game("maps")).empty());
    EXPECT_TRUE(records("Keep", "File").empty());
    EXPECT_EQ(value("Keep", "LevelFileName"), "");
}

INSTANTIATE_TEST_SUITE_P(Media, InstallFromMedium, ::testing::Values(MediumKind::folder, MediumKind::memory),
                         mediumKindName);

// A damaged image: the file it cannot read is named with the medium's reason, the level is
// not recorded as installed, every file that arrived stays recorded, and the uninstall
// takes it all away.
class InstallFromDamagedMedium : public InstallFromMedium {};

TEST_F(InstallFromDamagedMedium, StopsNamingTheFileAndLeavesConsistentRecords) {
    struct Case {
        const char* damaged;
        const char* named;
    };
    for (const Case& c :
         {Case{"LEVELS/Keep/sub/b.bsp", "maps/sub/b.bsp"}, Case{"LEVELS/Keep/A.BSP", "maps/a.bsp"}}) {
        SCOPED_TRACE(c.damaged);
        RecordingFeedback ui;
        try {
            install(MediumKind::memory, ui, "Keep", {c.damaged});
            ADD_FAILURE() << "installed";
        } catch (const install::IncompleteCopyError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(game(c.named) + " (cannot read the source: "), std::string::npos) << text;
            EXPECT_NE(text.find("cannot be read"), std::string::npos) << text;
            EXPECT_EQ(text.find("c.wav"), std::string::npos) << text;
        }
        EXPECT_EQ(value("Keep", "LevelFileName"), "");
        EXPECT_EQ(records("Keep", "File").size(), 3u);
        EXPECT_EQ(readFile(game("maps/sub/c.wav")), "c"); // the copy went on past it
        EXPECT_TRUE(uninstall("Keep"));
        EXPECT_TRUE(filesBelow(game("maps")).empty());
        EXPECT_TRUE(records("Keep", "File").empty());
    }
}

} // namespace
