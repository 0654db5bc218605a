#include "launcher/core/install/installer.h"
#include "launcher/core/install/level_copy.h"
#include "launcher/core/install/level_records.h"

#include "fixtures.h"
#include "launcher/core/settings/settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Strings = std::vector<std::string>;

class InstallerTest : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path cd = dir.path() / "cd";
    fs::path quake = dir.path() / "games" / "quake";
    fs::path settings = dir.path() / "Grimvale.ini";
    RecordingFeedback ui;
    RecordingView view;
    catalogue::Catalogue catalogue{folderMedium(cd)};
    std::string currentQuakeDir;
    uint64_t free = uint64_t(1) << 40;
    install::InstallSetup setup{catalogue,
                                view,
                                ui,
                                currentQuakeDir,
                                {settings, {dir.folder("games")}, ""},
                                [this](const std::string&) { return std::optional<uint64_t>(free); }};

    void SetUp() override {
        writeFile(cd / "levels.csv", "Title,Directory,DirSize,LevelName\r\n"
                                     "Keep,Keep,100000,keep1\r\n"
                                     "Empty,,10,empty1\r\n"
                                     "Odd,Keep,12x,odd1\r\n"
                                     "Other,Other,1000,other1\r\n");
        writeFile(cd / "levels" / "Keep" / "a.bsp", "aaa");
        writeFile(cd / "levels" / "Keep" / "sub" / "b.bsp", std::string(70000, 'b'));
        writeFile(cd / "levels" / "Keep" / "sub" / "c.wav", "c");
        writeFile(cd / "levels" / "Keep" / "z.txt", "z");
        // Shares a name (z.txt) and a folder (sub) with Keep, as levels of one CD do.
        writeFile(cd / "levels" / "Other" / "z.txt", "other z");
        writeFile(cd / "levels" / "Other" / "sub" / "d.wav", "d");
        makeQuake(quake);
        catalogue.loadLevels("levels", settings, view);
        ASSERT_TRUE(catalogue.loaded());
    }
    std::string game(const std::string& rest) const { return (quake / "Grimvale" / rest).string(); }
    std::string value(const std::string& section, const std::string& name) const {
        return settings::SettingsStore::open(settings).readString(section, name);
    }
    bool hasSection(const std::string& title) const {
        const settings::SettingsStore store = settings::SettingsStore::open(settings);
        const auto& sections = store.sections();
        return std::any_of(sections.begin(), sections.end(), [&](const auto& s) { return s.name == title; });
    }
    Strings files(const std::string& title) const {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        Strings out;
        for (int n = 1; !store.readString(title, "File" + std::to_string(n)).empty(); ++n)
            out.push_back(store.readString(title, "File" + std::to_string(n)));
        return out;
    }
};

TEST_F(InstallerTest, CopiesTreeNumberingFilesAcrossFolders) {
    ASSERT_TRUE(install::install(setup, "Keep"));
    EXPECT_EQ(currentQuakeDir, quake.string() + "/");
    EXPECT_EQ(files("Keep"), (Strings{game("maps/a.bsp"), game("maps/sub/b.bsp"), game("maps/sub/c.wav"),
                                      game("maps/z.txt")}));
    EXPECT_EQ(readFile(game("maps/sub/b.bsp")), std::string(70000, 'b'));
    EXPECT_EQ(readFile(game("maps/a.bsp")), "aaa");
    EXPECT_EQ(value("Keep", "LevelFileName"), "keep1");
    // Quake is told "-game grimvale": the lower-case name reaches the same folder.
    EXPECT_EQ(readFile(quake / "grimvale" / "maps" / "z.txt"), "z");
    EXPECT_TRUE(fs::is_symlink(quake / "grimvale"));
    EXPECT_EQ(ui.status(), "");
    EXPECT_EQ(ui.position, 0);
    EXPECT_TRUE(std::find(ui.statuses.begin(), ui.statuses.end(), "Installing Keep") != ui.statuses.end());
}

TEST_F(InstallerTest, CueOrderOfInstallAndUninstall) {
    currentQuakeDir = quake.string() + "/";
    ASSERT_TRUE(install::install(setup, "Keep"));
    EXPECT_EQ(ui.cues, (Strings{"guncock.wav", "dsight.wav"}));
    ui.cues.clear();
    install::uninstall(setup, "Keep");
    EXPECT_EQ(ui.cues, (Strings{"dsight.wav"}));
}

TEST_F(InstallerTest, FreeSpaceMustExceedDirSize) {
    struct Case {
        std::optional<uint64_t> free;
        bool installs;
    };
    for (auto c : {Case{100000, false}, Case{99999, false}, Case{std::nullopt, false}, Case{100001, true},
                   Case{uint64_t(5) << 32, true}}) {
        SCOPED_TRACE(c.free ? std::to_string(*c.free) : "no answer");
        setup.freeSpace = [&](const std::string&) { return c.free; };
        EXPECT_EQ(install::install(setup, "Keep"), c.installs);
        EXPECT_EQ(fs::exists(game("maps/a.bsp")), c.installs);
        EXPECT_EQ(!value("Keep", "LevelFileName").empty(), c.installs);
        EXPECT_EQ(ui.status(), c.installs ? "" : "Insufficient disk space");
        EXPECT_EQ(ui.position, 0);
    }
}

TEST_F(InstallerTest, DirSizeNotAWholeNumberIsAnError) {
    EXPECT_THROW(install::install(setup, "Odd"), install::InstallError);
    EXPECT_FALSE(fs::exists(game("maps")));
}

// The install reads its own level's row whatever the screen shows meanwhile: handlers that
// run while the status is painted may show another level.
TEST_F(InstallerTest, AnotherLevelShownDuringTheInstallChangesNothingOfIt) {
    struct ShowingMeanwhile : RecordingFeedback {
        std::function<void()> meanwhile;
        int shown = 0;
        void repaint() override {
            RecordingFeedback::repaint();
            meanwhile();
            ++shown;
        }
    };
    struct Case {
        const char* shown;
        uint64_t free;
        bool installs;
    };
    // Other claims 1,000 bytes where Keep claims 100,000; Odd's DirSize is no number.
    for (auto c : {Case{"Other", 80000, false}, Case{"Odd", uint64_t(1) << 40, true}}) {
        SCOPED_TRACE(c.shown);
        ShowingMeanwhile showing;
        showing.meanwhile = [&] { catalogue.showLevel(c.shown, view); };
        free = c.free;
        install::InstallSetup meanwhile{catalogue,       view,         showing,
                                        currentQuakeDir, setup.search, setup.freeSpace};
        EXPECT_EQ(install::install(meanwhile, "Keep"), c.installs);
        EXPECT_GT(showing.shown, 0);
        EXPECT_EQ(showing.status(), c.installs ? "" : "Insufficient disk space");
        EXPECT_EQ(value("Keep", "LevelFileName"), c.installs ? "keep1" : "");
        EXPECT_EQ(fs::exists(game("maps/a.bsp")), c.installs);
    }
}

TEST_F(InstallerTest, EmptyDirectoryCopiesAndRecordsNothing) {
    EXPECT_TRUE(install::install(setup, "Empty"));
    EXPECT_FALSE(fs::exists(game("maps")));
    EXPECT_EQ(value("Empty", "LevelFileName"), "");
}

TEST_F(InstallerTest, NothingWithoutCatalogueOrQuake) {
    fs::remove(quake / "quake.exe");
    EXPECT_FALSE(install::install(setup, "Keep"));
    EXPECT_EQ(currentQuakeDir, "");
    ASSERT_FALSE(ui.cues.empty());
    EXPECT_EQ(ui.cues.front(), "guncock.wav");
    EXPECT_EQ(ui.count("dsight.wav"), 0);
    ui.cues.clear();
    install::uninstall(setup, "Keep");
    EXPECT_EQ(ui.count("dsight.wav"), 0);

    ui.cues.clear();
    catalogue.freeLevels();
    EXPECT_FALSE(install::install(setup, "Keep"));
    EXPECT_TRUE(ui.cues.empty());
}

TEST_F(InstallerTest, ReinstallWithFewerFilesKeepsEveryEarlierRecord) {
    ASSERT_TRUE(install::install(setup, "Keep"));
    fs::remove_all(cd / "levels" / "Keep" / "sub");
    ASSERT_TRUE(install::install(setup, "Keep"));
    // The earlier records stay as they were; a path recorded already is not repeated.
    EXPECT_EQ(files("Keep"), (Strings{game("maps/a.bsp"), game("maps/sub/b.bsp"), game("maps/sub/c.wav"),
                                      game("maps/z.txt")}));
    install::uninstall(setup, "Keep");
    for (auto f : {"maps/a.bsp", "maps/z.txt", "maps/sub/c.wav", "maps/sub/b.bsp"})
        EXPECT_FALSE(fs::exists(game(f))) << f;
    EXPECT_TRUE(settings::SettingsStore::open(settings).sections().size() == 1); // only "Main" is left
    EXPECT_EQ(ui.status(), "");
}

TEST_F(InstallerTest, UninstallWithoutSectionChangesNothing) {
    currentQuakeDir = quake.string() + "/";
    settings::SettingsStore::open(settings).release();
    std::string before = readFile(settings);
    install::uninstall(setup, "Keep");
    EXPECT_EQ(readFile(settings), before);
    EXPECT_TRUE(std::find(ui.statuses.begin(), ui.statuses.end(), "Uninstalling Keep") != ui.statuses.end());
}

TEST_F(InstallerTest, UncopiedFilesAreNamedAndLevelStaysAvailable) {
    fs::create_symlink(dir.path() / "nowhere", cd / "levels" / "Keep" / "broken.bsp");
    fs::create_directories(game("maps/sub/c.wav")); // a folder where a file must go
    try {
        install::install(setup, "Keep");
        FAIL() << "no error";
    } catch (const install::IncompleteCopyError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find(game("maps/broken.bsp")), std::string::npos) << text;
        EXPECT_NE(text.find(game("maps/sub/c.wav")), std::string::npos) << text;
        EXPECT_EQ(text.find("a.bsp"), std::string::npos) << text;
        EXPECT_NE(text.back(), '.');
    }
    EXPECT_EQ(value("Keep", "LevelFileName"), "");
    // Every entry was tried and recorded, so an uninstall removes whatever arrived.
    EXPECT_EQ(files("Keep").size(), 5u);
    EXPECT_EQ(readFile(game("maps/z.txt")), "z");
    EXPECT_EQ(ui.status(), "");
    // The folder that stood in the way is not the level's: it is named and stays recorded.
    EXPECT_THROW(install::uninstall(setup, "Keep"), install::InstallError);
    EXPECT_FALSE(fs::exists(game("maps/z.txt")));
    EXPECT_EQ(files("Keep"), Strings{game("maps/sub/c.wav")});
}

// Every level of a CD may hold a readme, so levels record the same name. A file that
// another installed level records stays and goes with the last one; records are compared
// by where they lie, so the same name in another Quake's game folder keeps nothing here.
TEST_F(InstallerTest, AFileAnotherLevelRecordsStaysUntilTheLastOfThemGoes) {
    currentQuakeDir = quake.string() + "/";
    const fs::path otherQuake = dir.path() / "elsewhere" / "quake";
    makeQuake(otherQuake);
    const fs::path quakeLink = dir.path() / "quake-link";
    fs::create_directory_symlink(quake, quakeLink);
    struct Case {
        const char* name;
        fs::path otherGame; // the game folder Other's records were written through
        bool kept;
    };
    for (const Case& c : {Case{"the same game folder", quake / "Grimvale", true},
                          Case{"its lower-case name", quake / "grimvale", true},
                          Case{"a linked Quake folder", quakeLink / "Grimvale", true},
                          Case{"another Quake's game folder", otherQuake / "Grimvale", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(install::install(setup, "Keep"));
        ASSERT_TRUE(install::install(setup, "Other"));
        ASSERT_EQ(readFile(game("maps/z.txt")), "other z");
        {
            settings::SettingsStore store = settings::SettingsStore::open(settings);
            Strings records = files("Other");
            for (size_t n = 0; n < records.size(); ++n) {
                std::string rest = fs::path(records[n]).lexically_relative(quake / "Grimvale").string();
                store.writeString("Other", "File" + std::to_string(n + 1), (c.otherGame / rest).string());
            }
            store.release();
        }
        install::uninstall(setup, "Keep");
        EXPECT_EQ(fs::exists(game("maps/z.txt")), c.kept);
        EXPECT_FALSE(fs::exists(game("maps/a.bsp")));
        EXPECT_FALSE(fs::exists(game("maps/sub/c.wav")));
        if (c.kept) {
            install::uninstall(setup, "Other");
            EXPECT_FALSE(fs::exists(game("maps/z.txt"))) << "the last level that recorded it left it";
            EXPECT_FALSE(fs::exists(game("maps/sub/d.wav")));
            EXPECT_TRUE(files("Other").empty());
        } else {
            EXPECT_THROW(install::uninstall(setup, "Other"),
                         install::InstallError); // its records lie elsewhere
            EXPECT_EQ(files("Other").size(), 2u) << "the records of files left alone stay";
        }
        EXPECT_TRUE(files("Keep").empty());
        fs::remove_all(game("maps"));
    }
}

// A section's records are read up to the first gap, whatever the letter case of their names.
TEST_F(InstallerTest, RecordRunsEndAtTheFirstGap) {
    settings::SettingsStore store = settings::SettingsStore::open(settings);
    for (auto [name, text] : {std::pair{"File1", "/a"},
                              {"file2", "/b"},
                              {"File4", "/d"},
                              {"File03", "/c"},
                              {"Folder1", "/f"},
                              {"Filex", "/x"}})
        store.writeString("Level", name, text);
    EXPECT_EQ(install::recordRun(store, "LEVEL", install::kFileRecord), (Strings{"/a", "/b"}));
    EXPECT_EQ(install::recordRun(store, "Level", install::kFolderRecord), (Strings{"/f"}));
    EXPECT_EQ(install::recordRun(store, "None", install::kFileRecord), Strings{});
}

// Entries below the game folder, relative, folders with a trailing "/".
Strings entriesBelow(const fs::path& folder) {
    Strings out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        out.push_back(it->path().lexically_relative(folder).string() + (it->is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

// As an older launcher left it: the files recorded, no folder.
void forgetFolders(const fs::path& settings, const std::string& title) {
    settings::SettingsStore store = settings::SettingsStore::open(settings);
    std::vector<settings::SettingsStore::Value> values;
    for (const auto& section : store.sections())
        if (section.name == title)
            values = section.values;
    store.deleteSection(title);
    for (const auto& value : values)
        if (!value.name.starts_with("Folder"))
            store.writeString(title, value.name, value.text);
    store.release();
}

// The folders an install made go once the last level in them is uninstalled and they are
// empty; a folder that was there before, or that still holds something the installs did
// not put there, stays. Without records of folders (an older launcher) none is removed.
TEST_F(InstallerTest, FoldersTheInstallsMadeGoOnceEmpty) {
    currentQuakeDir = quake.string() + "/";
    struct Case {
        const char* name;
        std::function<void()> before;     // before the first install
        Strings levels;                   // installed in this order
        std::function<void()> afterFirst; // after the first install
        Strings uninstalls;               // in this order
        Strings left;                     // below the game folder at the end
    };
    auto nothing = [] {};
    const Strings keep{"Keep"}, both{"Keep", "Other"}, bothReversed{"Other", "Keep"};
    const Case cases[] = {
        {"one level", nothing, keep, nothing, keep, {}},
        {"maps was there", [&] { fs::create_directories(game("maps")); }, keep, nothing, keep, {"maps/"}},
        {"a user's file in a made folder",
         nothing,
         keep,
         [&] { writeFile(game("maps/sub/mine.cfg"), "m"); },
         keep,
         {"maps/", "maps/sub/", "maps/sub/mine.cfg"}},
        {"a user's folder",
         nothing,
         keep,
         [&] { fs::create_directories(game("maps/mine")); },
         keep,
         {"maps/", "maps/mine/"}},
        {"a link in place of a made folder",
         nothing,
         keep,
         [&] {
             fs::remove_all(game("maps/sub"));
             fs::create_directories(game("elsewhere"));
             fs::create_directory_symlink(game("elsewhere"), game("maps/sub"));
         },
         keep,
         {"elsewhere/", "maps/", "maps/sub/"}},
        {"shared folders, first in first out", nothing, both, nothing, both, {}},
        {"shared folders, first in last out", nothing, both, nothing, bothReversed, {}},
        {"an older launcher's level",
         nothing,
         keep,
         [&] { forgetFolders(settings, "Keep"); },
         keep,
         {"maps/", "maps/sub/"}},
        {"a level beside an older launcher's",
         nothing,
         both,
         [&] { forgetFolders(settings, "Keep"); },
         both,
         {"maps/", "maps/sub/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        for (size_t i = 0; i < c.levels.size(); ++i) {
            ASSERT_TRUE(install::install(setup, c.levels[i]));
            if (i == 0)
                c.afterFirst();
        }
        for (const auto& title : c.uninstalls)
            install::uninstall(setup, title);
        EXPECT_EQ(entriesBelow(game("")), c.left);
        EXPECT_TRUE(fs::is_directory(game(""))) << "the game folder is the player's too";
        fs::remove_all(quake / "Grimvale");
        fs::remove(quake / "grimvale");
        fs::remove(settings);
    }
}

// The launcher killed while a file is half copied: every file already on disk is on record,
// so an uninstall leaves nothing behind.
TEST_F(InstallerTest, KilledMidCopyLeavesEveryCopiedFileRecorded) {
    struct KillDuringBigFile : RecordingFeedback {
        fs::path watched;
        void setProgress(int p) override {
            if (fs::exists(watched))
                ::raise(SIGKILL);
            RecordingFeedback::setProgress(p);
        }
    } killer;
    killer.watched = game("maps/sub/b.bsp");
    currentQuakeDir = quake.string() + "/";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        install::InstallSetup killing{catalogue,       view,         killer,
                                      currentQuakeDir, setup.search, setup.freeSpace};
        install::install(killing, "Keep");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    Strings onDisk = filesBelow(game("maps"));
    ASSERT_FALSE(onDisk.empty());
    Strings recorded = files("Keep");
    for (const auto& file : onDisk)
        EXPECT_TRUE(std::find(recorded.begin(), recorded.end(), file) != recorded.end())
            << file << " is not on record";
    EXPECT_EQ(recorded.size(), 4u); // the whole level, also what was not reached
    EXPECT_EQ(value("Keep", "LevelFileName"), "");
    install::uninstall(setup, "Keep");
    EXPECT_EQ(filesBelow(game("maps")), Strings{});
}

// The player stops the copy at several points (before the first file, in the middle of
// the large file, after the last but one): the level is taken back whole, the records of
// another installed level stay, and the level can still be installed in full.
TEST_F(InstallerTest, StoppedInstallLeavesNoFileNoRecordAndTheLevelAvailable) {
    currentQuakeDir = quake.string() + "/";
    ASSERT_TRUE(install::install(setup, "Other"));
    const Strings otherFiles = files("Other");
    const std::string otherFolder = value("Other", "Folder1");
    const Strings otherOnDisk = filesBelow(game("maps"));
    struct Case {
        const char* name;
        std::function<bool()> stopWhen;
    };
    const Case cases[] = {
        {"at once", [] { return true; }},
        {"in the large file", [&] { return fs::exists(game("maps/sub/b.bsp")); }},
        {"at the last file", [&] { return fs::exists(game("maps/sub/c.wav")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoppingFeedback stopping;
        stopping.when = c.stopWhen;
        install::InstallSetup stopped{catalogue,       view,         stopping,
                                      currentQuakeDir, setup.search, setup.freeSpace};
        EXPECT_FALSE(install::install(stopped, "Keep"));
        EXPECT_EQ(stopping.status(), "Stopped");
        EXPECT_EQ(stopping.position, 0);
        EXPECT_EQ(filesBelow(game("maps")), otherOnDisk);
        EXPECT_FALSE(hasSection("Keep"));
        EXPECT_EQ(files("Other"), otherFiles);
        EXPECT_EQ(value("Other", "Folder1"), otherFolder);
    }
    ASSERT_TRUE(install::install(setup, "Keep"));
    EXPECT_EQ(readFile(game("maps/sub/b.bsp")), std::string(70000, 'b'));
}

// A stopped uninstall leaves the level installed, recorded with exactly the files still
// there and every folder; a later uninstall ends the work.
TEST_F(InstallerTest, StoppedUninstallKeepsTheLevelInstalledWithWhatIsLeft) {
    currentQuakeDir = quake.string() + "/";
    struct Case {
        const char* name;
        int removedBeforeStop; // of the four files, in record order
    };
    for (const Case c : {Case{"at once", 0}, Case{"after one", 1}, Case{"after three", 3}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(install::install(setup, "Keep"));
        const Strings all = files("Keep");
        ASSERT_EQ(all.size(), 4u);
        StoppingFeedback stopping;
        stopping.when = [&] {
            int gone = 0;
            for (const auto& file : all)
                gone += !fs::exists(file);
            return gone >= c.removedBeforeStop;
        };
        install::InstallSetup stopped{catalogue,       view,         stopping,
                                      currentQuakeDir, setup.search, setup.freeSpace};
        EXPECT_FALSE(install::uninstall(stopped, "Keep"));
        EXPECT_EQ(stopping.status(), "Stopped");
        const Strings left(all.begin() + c.removedBeforeStop, all.end());
        EXPECT_EQ(files("Keep"), left);
        EXPECT_EQ(filesBelow(game("maps")), left);
        EXPECT_EQ(value("Keep", "LevelFileName"), "keep1");
        EXPECT_NE(value("Keep", "Folder1"), "");
        EXPECT_TRUE(fs::is_directory(game("maps/sub")));
        EXPECT_TRUE(install::uninstall(setup, "Keep"));
        EXPECT_EQ(filesBelow(game("maps")), Strings{});
        EXPECT_FALSE(fs::exists(game("maps/sub")));
        EXPECT_FALSE(hasSection("Keep"));
    }
}

// Only regular files are read: a pipe would wait forever and a device may never end. Each
// is a failed file; a link to a regular file is copied as that file.
TEST_F(InstallerTest, OnlyRegularFilesAreCopied) {
    fs::path level = cd / "levels" / "Keep";
    ASSERT_EQ(::mkfifo((level / "pipe.bsp").c_str(), 0600), 0);
    // (A link to a device off the CD is refused before anything is copied: see
    // CraftedRowsAreRefusedBeforeAnythingIsMade.)
    fs::create_directory_symlink(level / "sub", level / "folderlink");
    fs::create_symlink(level / "a.bsp", level / "alias.bsp");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = (level / "socket.bsp").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);

    currentQuakeDir = quake.string() + "/";
    std::string message;
    ::alarm(10); // reading the pipe would hang here
    try {
        install::install(setup, "Keep");
    } catch (const install::IncompleteCopyError& e) {
        message = e.what();
    }
    ::alarm(0);
    for (auto name : {"pipe.bsp", "folderlink", "socket.bsp"}) {
        EXPECT_NE(message.find(game("maps/") + name + " (not a regular file)"), std::string::npos)
            << name << " in: " << message;
        EXPECT_FALSE(fs::exists(fs::symlink_status(game("maps/") + name))) << name;
    }
    EXPECT_EQ(message.find("alias.bsp"), std::string::npos) << message;
    EXPECT_EQ(fs::symlink_status(game("maps/alias.bsp")).type(), fs::file_type::regular);
    EXPECT_EQ(readFile(game("maps/alias.bsp")), "aaa");
    EXPECT_EQ(readFile(game("maps/sub/b.bsp")), std::string(70000, 'b'));
}

// A damaged or edited store can name any file: uninstall removes only what lies in the game
// folder and names the rest.
TEST_F(InstallerTest, UninstallLeavesRecordsOutsideTheGameFolderAlone) {
    currentQuakeDir = quake.string() + "/";
    ASSERT_TRUE(install::install(setup, "Keep"));
    fs::path outside = dir.path() / "outside";
    writeFile(outside / "passwd", "root");
    writeFile(outside / "victim.bsp", "v");
    writeFile(quake / "id1" / "pak0.pak", "pak");
    fs::create_directory_symlink(outside, game("maps/escape"));
    const Strings foreign = {
        (outside / "passwd").string(),          "../../outside/passwd",
        game("maps/escape/victim.bsp"),         game("maps/../../id1/pak0.pak"),
        game("maps/sub/../../../id1/pak0.pak"), game(""),
    };
    {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        unsigned n = 4;
        for (const auto& record : foreign)
            store.writeString("Keep", "File" + std::to_string(++n), record);
        store.release();
    }
    std::string message;
    try {
        install::uninstall(setup, "Keep");
    } catch (const install::InstallError& e) {
        message = e.what();
    }
    for (const auto& record : foreign)
        EXPECT_NE(message.find(record), std::string::npos) << record << " not named in: " << message;
    EXPECT_EQ(readFile(outside / "passwd"), "root");
    EXPECT_EQ(readFile(outside / "victim.bsp"), "v");
    EXPECT_EQ(readFile(quake / "id1" / "pak0.pak"), "pak");
    EXPECT_TRUE(fs::is_directory(game("")));
    // The level's own files went; the records of what was left alone stay, and only those.
    for (auto f : {"maps/a.bsp", "maps/sub/b.bsp", "maps/sub/c.wav", "maps/z.txt"})
        EXPECT_FALSE(fs::exists(game(f))) << f;
    EXPECT_EQ(files("Keep"), foreign);
    EXPECT_EQ(value("Keep", "LevelFileName"), "keep1");
    EXPECT_EQ(ui.status(), "");
}

// Records reached through the lower-case name or a game folder that is itself a link are
// still the game folder's.
TEST_F(InstallerTest, UninstallThroughTheGameFoldersOtherName) {
    writeFile(quake / "grimvale" / "pak0.pak", "p"); // "Grimvale" then links to "grimvale"
    currentQuakeDir = quake.string() + "/";
    ASSERT_TRUE(install::install(setup, "Keep"));
    ASSERT_TRUE(fs::is_symlink(quake / "Grimvale"));
    {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString("Keep", "File5", (quake / "grimvale" / "maps" / "z.txt").string());
        store.release();
    }
    EXPECT_NO_THROW(install::uninstall(setup, "Keep"));
    EXPECT_EQ(filesBelow(quake / "grimvale" / "maps"), Strings{});
    EXPECT_EQ(readFile(quake / "grimvale" / "pak0.pak"), "p");
}

TEST_F(InstallerTest, GameFolderJoinsExistingLowerCaseFolder) {
    writeFile(quake / "grimvale" / "pak0.pak", "p");
    install::makeGameFolder(quake.string() + "/");
    EXPECT_TRUE(fs::is_symlink(quake / "Grimvale"));
    EXPECT_EQ(readFile(quake / "Grimvale" / "pak0.pak"), "p");
    install::makeGameFolder(quake.string() + "/"); // again: nothing to do
    writeFile(dir.path() / "blocked" / "Grimvale", "a file");
    EXPECT_THROW(install::makeGameFolder(dir.folder("blocked")), install::InstallError);
}

// A small file system that fills up halfway through the level.
TEST_F(InstallerTest, DiskFullInTheMiddle) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting the small file system needs root";
    fs::path small = dir.path() / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};

    makeQuake(small / "quake");
    writeFile(cd / "levels" / "Keep" / "sub" / "b.bsp", std::string(400 * 1024, 'b'));
    currentQuakeDir = (small / "quake").string() + "/";
    // The free space is taken as answered; the file system fills all the same.
    EXPECT_THROW(install::install(setup, "Keep"), install::IncompleteCopyError);
    EXPECT_EQ(value("Keep", "LevelFileName"), "");
    EXPECT_EQ(files("Keep").size(), 4u);
    install::uninstall(setup, "Keep");
    EXPECT_FALSE(fs::exists(small / "quake" / "Grimvale" / "maps" / "sub" / "b.bsp"));
    EXPECT_FALSE(fs::exists(small / "quake" / "Grimvale" / "maps" / "a.bsp"));
}

// A medium is untrusted: a map name that could reach the engine's console, a folder or a
// file that leads off the CD, a title that names the store's own section. Each is refused
// before the game folder is made or anything is copied or recorded.
TEST_F(InstallerTest, CraftedRowsAreRefusedBeforeAnythingIsMade) {
    const fs::path medium = dir.path() / "medium"; // its levels folder is two below dir
    writeFile(dir.path() / "outside" / "secret.txt", "secret");
    writeFile(medium / "levels" / "Keep" / "a.bsp", "a");
    fs::create_directory_symlink(dir.path() / "outside", medium / "levels" / "Away");
    writeFile(medium / "levels" / "Linked" / "a.bsp", "a");
    fs::create_symlink(dir.path() / "outside" / "secret.txt", medium / "levels" / "Linked" / "readme.txt");
    writeFile(medium / "levels" / "Device" / "a.bsp", "a");
    fs::create_symlink("/dev/zero", medium / "levels" / "Device" / "zero.bsp");
    struct Case {
        const char* row;
        const char* said;
    };
    for (const Case& c : {
             Case{"Crafted,Keep,10,gv1;echo INJECTED;quit", "not one Quake can be given"},
             Case{"Crafted,Keep,10,\"gv1 +exec x\"", "not one Quake can be given"},
             Case{"Crafted,Keep,10,-gv1", "not one Quake can be given"},
             Case{"Crafted,Keep,10,", "names no map"},
             Case{"Crafted,..\\..\\outside,10,gv1", "leaves the CD"},
             Case{"Crafted,Keep\\..\\..\\..\\outside,10,gv1", "leaves the CD"},
             Case{"Crafted,/etc,10,gv1", "leaves the CD"},
             Case{"Crafted,\\\\server\\share,10,gv1", "leaves the CD"},
             Case{"Crafted,Away,10,gv1", "leads off the CD"},
             Case{"Crafted,Linked,10,gv1", "lead off the CD"},
             Case{"Crafted,Device,10,gv1", "lead off the CD"},
             Case{"main,Keep,10,gv1", "cannot be titled main"},
         }) {
        SCOPED_TRACE(c.row);
        std::string row = c.row;
        writeFile(medium / "levels.csv", "Title,Directory,DirSize,LevelName\r\n" + row + "\r\n");
        catalogue::Catalogue crafted{folderMedium(medium)};
        crafted.loadLevels("levels", settings, view);
        ASSERT_TRUE(crafted.loaded());
        install::InstallSetup craftedSetup{crafted, view, ui, currentQuakeDir, setup.search, setup.freeSpace};
        const std::string title = row.substr(0, row.find(','));
        try {
            install::install(craftedSetup, title);
            ADD_FAILURE() << "installed";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(quake / "Grimvale"));
        EXPECT_TRUE(settings::SettingsStore::open(settings).readString(title, "File1").empty());
    }
    // The uninstall of such a title would erase the launcher's settings.
    {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString("Main", "Engine", "/usr/games/quakespasm");
        store.release();
    }
    EXPECT_THROW(install::uninstall(setup, "MAIN"), install::InstallError);
    EXPECT_EQ(value("Main", "Engine"), "/usr/games/quakespasm");
    EXPECT_EQ(readFile(dir.path() / "outside" / "secret.txt"), "secret");
}

// The row's DirSize is a claim of the medium: the free space is tested against the files.
TEST_F(InstallerTest, FreeSpaceIsTestedAgainstTheFilesNotTheRowsClaim) {
    const fs::path medium = dir.path() / "medium";
    writeFile(medium / "levels.csv", "Title,Directory,DirSize,LevelName\r\nSmall,Keep,1,keep1\r\n");
    fs::copy(cd / "levels", medium / "levels", fs::copy_options::recursive);
    catalogue::Catalogue small{folderMedium(medium)};
    small.loadLevels("levels", settings, view);
    install::InstallSetup smallSetup{small, view, ui, currentQuakeDir, setup.search, setup.freeSpace};
    free = 70000; // the files hold 70,006 bytes
    EXPECT_FALSE(install::install(smallSetup, "Small"));
    EXPECT_EQ(ui.status(), "Insufficient disk space");
    EXPECT_FALSE(fs::exists(game("maps")));
    free = 70007;
    EXPECT_TRUE(install::install(smallSetup, "Small"));
}

// A file that cannot be deleted (here a folder stands where it was, which nobody can unlink)
// is named, keeps its record and only it; the level stays installed so that the
// uninstall can be asked for again.
TEST_F(InstallerTest, UninstallKeepsTheRecordsOfWhatItCouldNotRemove) {
    ASSERT_TRUE(install::install(setup, "Keep"));
    fs::remove(game("maps/sub/c.wav"));
    writeFile(game("maps/sub/c.wav/player.cfg"), "p");
    try {
        install::uninstall(setup, "Keep");
        FAIL() << "no error";
    } catch (const install::InstallError& e) {
        EXPECT_NE(std::string(e.what()).find(game("maps/sub/c.wav")), std::string::npos) << e.what();
    }
    EXPECT_EQ(files("Keep"), Strings{game("maps/sub/c.wav")});
    EXPECT_EQ(value("Keep", "LevelFileName"), "keep1");
    for (auto f : {"maps/a.bsp", "maps/sub/b.bsp", "maps/z.txt"})
        EXPECT_FALSE(fs::exists(game(f))) << f;
    fs::remove_all(game("maps/sub/c.wav"));
    EXPECT_NO_THROW(install::uninstall(setup, "Keep"));
    EXPECT_TRUE(settings::SettingsStore::open(settings).sections().size() == 1); // only "Main" is left
    EXPECT_FALSE(fs::exists(game("maps/sub")));
}

// A game folder that cannot be written (a read-only mount; for a user, a folder without
// write permission): nothing can be removed, so every record stays.
TEST_F(InstallerTest, UninstallFromAReadOnlyGameFolderKeepsEveryRecord) {
    ASSERT_TRUE(install::install(setup, "Keep"));
    const Strings recorded = files("Keep");
    const fs::path maps = game("maps");
    bool mounted = false;
    if (::geteuid() == 0) {
        mounted = ::mount(maps.c_str(), maps.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted &&
            ::mount(nullptr, maps.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::umount2(maps.c_str(), MNT_DETACH);
            mounted = false;
        }
        if (!mounted)
            GTEST_SKIP() << "cannot mount a read-only folder here: " << std::strerror(errno);
    } else {
        fs::permissions(maps, fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(maps / "sub", fs::perms::owner_write, fs::perm_options::remove);
    }
    std::string message;
    try {
        install::uninstall(setup, "Keep");
    } catch (const install::InstallError& e) {
        message = e.what();
    }
    if (mounted) {
        ::umount2(maps.c_str(), MNT_DETACH);
    } else {
        fs::permissions(maps, fs::perms::owner_write, fs::perm_options::add);
        fs::permissions(maps / "sub", fs::perms::owner_write, fs::perm_options::add);
    }
    for (const std::string& file : recorded) {
        EXPECT_NE(message.find(file), std::string::npos) << file << " not named in: " << message;
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_EQ(files("Keep"), recorded);
    EXPECT_EQ(value("Keep", "LevelFileName"), "keep1");
    EXPECT_NO_THROW(install::uninstall(setup, "Keep"));
    EXPECT_FALSE(fs::exists(maps));
}

// The game folder moved between two installs of a level (another engine, another Quake):
// the first install's files stay recorded, so that nothing is orphaned.
TEST_F(InstallerTest, ReinstallElsewhereKeepsTheEarlierRecords) {
    const fs::path otherQuake = dir.path() / "games" / "other";
    makeQuake(otherQuake);
    currentQuakeDir = quake.string() + "/";
    ASSERT_TRUE(install::install(setup, "Keep"));
    const Strings first = files("Keep");
    currentQuakeDir = otherQuake.string() + "/";
    ASSERT_TRUE(install::install(setup, "Keep"));
    Strings both = files("Keep");
    ASSERT_EQ(both.size(), 8u);
    EXPECT_EQ(Strings(both.begin(), both.begin() + 4), first);
    EXPECT_EQ(both[4], (otherQuake / "Grimvale" / "maps" / "a.bsp").string());
    // The second install's Quake folder cannot remove the first's files: they stay recorded.
    EXPECT_THROW(install::uninstall(setup, "Keep"), install::InstallError);
    EXPECT_EQ(files("Keep"), first);
    currentQuakeDir = quake.string() + "/";
    EXPECT_NO_THROW(install::uninstall(setup, "Keep"));
    EXPECT_FALSE(fs::exists(game("maps/a.bsp")));
}

// The store is read back with a limit: records that would take it beyond are refused
// before anything is copied, and the store stays readable.
TEST_F(InstallerTest, RecordsThatWouldOutgrowTheStoreAreRefused) {
    {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString("Notes", "Text", std::string(settings::SettingsStore::kFileLimit - 200, 'x'));
        store.release();
    }
    EXPECT_THROW(install::install(setup, "Keep"), settings::SettingsError);
    EXPECT_FALSE(fs::exists(game("maps")));
    EXPECT_TRUE(files("Keep").empty());
    EXPECT_EQ(value("Notes", "Text").size(), settings::SettingsStore::kFileLimit - 200);
}

TEST(FreeBytes, AnswersForAFolderAndNotForNothing) {
    EXPECT_GT(install::freeBytes("/").value_or(0), 0u);
    EXPECT_FALSE(install::freeBytes("/no/such/folder/").has_value());
}

} // namespace

namespace {

// Files are copied two at a time, yet what failed is listed in the order of the walk, each
// with its own reason, and every other file arrives whole.
TEST(LevelCopy, FailuresFollowTheWalkWhenFilesAreCopiedTogether) {
    TempDir src;
    const fs::path level = src.path() / "level";
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back((i < 10 ? "f0" : "f") + std::to_string(i) + ".bsp");
    for (const std::string& name : names)
        if (name != "f07.bsp" && name != "f31.bsp")
            writeFile(level / name, std::string(40000 + name.size() * 997, name[2]));
    ASSERT_EQ(::mkfifo((level / "f07.bsp").c_str(), 0600), 0);
    fs::create_symlink(level / "gone", level / "f31.bsp");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const fs::path target = src.path() / ("out" + std::to_string(round));
        RecordingFeedback ui;
        install::LevelCopy copy(src.path() / "Grimvale.ini", "T" + std::to_string(round), ui);
        copy.installFiles(level.string(), target.string());
        ASSERT_EQ(copy.failures().size(), 2u);
        EXPECT_EQ(copy.failures()[0].path, (target / "f07.bsp").string());
        EXPECT_EQ(copy.failures()[0].reason, "not a regular file");
        EXPECT_EQ(copy.failures()[1].path, (target / "f31.bsp").string());
        EXPECT_TRUE(copy.failures()[1].reason.starts_with("cannot open the source"))
            << copy.failures()[1].reason;
        for (const std::string& name : names) {
            if (name != "f07.bsp" && name != "f31.bsp") {
                EXPECT_EQ(readFile(target / name), readFile(level / name)) << name;
            }
        }
    }
}

// The bar steps once per 32,000 bytes whichever way the kernel moves the data: within one
// file system, and into a memory file system (where a direct copy may be refused).
TEST(LevelCopy, StepsOncePerBufferOfData) {
    TempDir src;
    writeFile(src.path() / "level" / "big.bin", std::string(70000, 'q'));
    writeFile(src.path() / "level" / "empty.bin", "");
    std::vector<fs::path> targets{src.path() / "out"};
    if (fs::is_directory("/dev/shm"))
        targets.push_back(fs::path("/dev/shm") / ("grimvale-copy-test-" + std::to_string(::getpid())));
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        RecordingFeedback ui;
        {
            install::LevelCopy copy(src.path() / "Grimvale.ini", "T", ui);
            copy.installFiles((src.path() / "level").string(), target.string());
            EXPECT_TRUE(copy.failures().empty());
            EXPECT_EQ(copy.filesCopied(), 2u);
        }
        // One step for the folder, three buffers of the big file, one per entry.
        EXPECT_EQ(ui.steps, 1 + 3 + 1 + 0 + 1);
        EXPECT_EQ(readFile(target / "big.bin"), std::string(70000, 'q'));
        EXPECT_TRUE(fs::exists(target / "empty.bin"));
        EXPECT_TRUE(fs::file_size(target / "empty.bin") == 0);
        std::error_code ec;
        if (target.string().starts_with("/dev/shm"))
            fs::remove_all(target, ec);
    }
}

} // namespace
