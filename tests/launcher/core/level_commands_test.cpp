/*
 * Tests title matching on its own, then the install, list, play and uninstall commands on a
 * made-up CD and Quake folder, and last the settings store's lock. The commands find the CD
 * through the process's working folder, so the fixture moves there and back again. What they print
 * goes to two string streams that keep growing through a test. Playing is tested with a replaced
 * start function that records the request, and with shell scripts standing where quake.exe would
 * be.
 */
#include "launcher/core/level_commands.h"

#include "launcher/core/settings.h"
#include "tests/launcher/core/fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher::core {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

// Catalogue titles are Windows-1252 bytes: "Château" has 0xE2, "Déjà" 0xE9 and 0xE0.
const std::vector<std::string> kTitles = {"Harrow Mill", "Low Cray, the Chapel", "Ch\xE2teau \"Noir\"",
                                          "D\xE9j\xE0 Vu", "Gatehouse"};

TEST(MatchTitle, FindsTheCatalogueTitleFromWhatWasTyped) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    // The expected value is the catalogue's own bytes, whatever was typed. In the last case C3 89
    // is É in UTF-8 and has to find E9, which is é in Windows-1252, so encoding and case are both
    // bridged.
    const Case cases[] = {
        {"Harrow Mill", "Harrow Mill"},
        {"harrow mill", "Harrow Mill"},
        {"LOW CRAY, THE CHAPEL", "Low Cray, the Chapel"},
        {"Ch\xC3\xA2teau \"Noir\"", "Ch\xE2teau \"Noir\""}, // UTF-8 from the terminal
        {"Ch\xE2teau \"Noir\"", "Ch\xE2teau \"Noir\""},     // the catalogue's own bytes
        {"D\xC3\x89J\xC3\x80 VU", "D\xE9j\xE0 Vu"},         // non-ASCII letters in another case
    };
    for (const Case& c : cases) {
        TitleMatch match = matchTitle(kTitles, c.typed);
        // A fatal check, because the next line dereferences the optional.
        ASSERT_TRUE(match.title) << c.typed;
        EXPECT_EQ(*match.title, c.expected) << c.typed;
    }
}

TEST(MatchTitle, AnExactTitleWinsOverOneDifferingOnlyInCase) {
    // The two differ only in case. "MILL" comes second, so a search that took the first match
    // ignoring case would return "Mill" for it.
    const std::vector<std::string> titles = {"Mill", "MILL"};
    EXPECT_EQ(matchTitle(titles, "MILL").title, "MILL");
    EXPECT_EQ(matchTitle(titles, "Mill").title, "Mill");
}

TEST(MatchTitle, AnUnknownTitleNamesTheNearOnes) {
    // "Gatehose" lacks one letter of "Gatehouse", while "chapel" below is a whole word of a longer
    // title in another case. Both kinds of nearness have to give a suggestion.
    TitleMatch typo = matchTitle(kTitles, "Gatehose");
    EXPECT_FALSE(typo.title);
    EXPECT_EQ(typo.near, std::vector<std::string>{"Gatehouse"});
    TitleMatch part = matchTitle(kTitles, "chapel");
    EXPECT_EQ(part.near, std::vector<std::string>{"Low Cray, the Chapel"});
    EXPECT_TRUE(matchTitle(kTitles, "Zzzzzzzzzzzz").near.empty());
    EXPECT_FALSE(matchTitle(kTitles, "").title);
    // FF and FE cannot occur in UTF-8, so this input has to end as no match rather than as a
    // decoding failure.
    EXPECT_FALSE(matchTitle(kTitles, "\xFF\xFE broken").title);
}

TEST(TitleForTerminal, ShowsWindows1252AsUtf8) {
    EXPECT_EQ(titleForTerminal("D\xE9j\xE0 Vu"), "D\xC3\xA9j\xC3\xA0 Vu");
}

// A small CD in the current folder and a Quake folder, for the commands themselves.
class LevelCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first title is quoted for its comma and its inner quotes are doubled, so it reads as
        // Déjà Vu, "Again" in Windows-1252 bytes.
        writeFile(dir.path() / "cd" / "levels.csv",
                  "Title,Directory,DirSize,LevelName,AuthorFile,DescFile,ScreenFile\r\n"
                  "\"D\xE9j\xE0 Vu, \"\"Again\"\"\",dv,10,dv1,,,\r\n"
                  "Plain,pl,10,pl1,,,\r\n");
        // The path follows the CSV row: Directory dv and LevelName dv1 give levels/dv/dv1.bsp.
        writeFile(dir.path() / "cd" / "levels" / "dv" / "dv1.bsp", "BSP");
        writeFile(dir.path() / "cd" / "levels" / "pl" / "pl1.bsp", "BSP");
        writeFile(dir.path() / "quake" / "quake.exe", "");
        std::filesystem::create_directories(dir.path() / "quake" / "id1");
        // Remembered before the move, since the working folder belongs to the whole process and
        // later tests would otherwise start inside this test's folder.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path() / "cd");
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    // The streams are handed over by reference, so the tests read a command's messages from the
    // fixture's own out and err.
    LevelCommandSetup setup() { return {dir.path() / "Grimvale.ini", {}, dir.folder("quake"), out, err}; }

    TempDir dir;
    std::filesystem::path previous;
    std::ostringstream out, err;
};

TEST_F(LevelCommands, InstallsListsPlaysAndUninstallsATitleWithQuotesCommaAndAccents) {
    auto s = setup();
    // Typed as UTF-8 and in lower case, so both commands given it must map it back to the
    // catalogue title.
    const std::string typed = "d\xC3\xA9j\xC3\xA0 vu, \"again\"";
    ASSERT_EQ(installLevels(s, {typed}, false), kCommandDone) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "quake" / "Grimvale" / "maps" / "dv1.bsp"));
    ASSERT_EQ(listLevels(s), kCommandDone);
    EXPECT_NE(out.str().find("D\xC3\xA9j\xC3\xA0 Vu, \"Again\"\tinstalled\tdv1\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Plain\tavailable\tpl1\n"), std::string::npos);

    common::LaunchRequest started;
    // Records the request and runs /bin/true instead, so playLevel still gets a real process to
    // watch without any Quake.
    s.start = [&](const common::LaunchRequest& request) {
        started = request;
        return common::startWatched({"/bin/true", {}, {}});
    };
    ASSERT_EQ(playLevel(s, typed), kCommandDone) << err.str();
    EXPECT_EQ(started.arguments, (std::vector<std::string>{"-game", "grimvale", "+map", "dv1"}));
    EXPECT_EQ(playLevel(s, "Plain"), kCommandFailed) << "not installed";

    // No title is named here; with the flag set, the installed level goes all the same.
    ASSERT_EQ(uninstallLevels(s, {}, true), kCommandDone) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "quake" / "Grimvale" / "maps" / "dv1.bsp"));
    // The section is named by the title in catalogue bytes, not by the UTF-8 form typed above. An
    // empty value shows the record went with the files.
    auto store = SettingsStore::open(dir.path() / "Grimvale.ini");
    EXPECT_TRUE(store.readString("D\xE9j\xE0 Vu, \"Again\"", "LevelFileName").empty());
}

TEST_F(LevelCommands, FailuresAreMessagesAndStatusOne) {
    auto s = setup();
    EXPECT_EQ(installLevels(s, {"Nothing Like It"}, false), kCommandFailed);
    EXPECT_NE(err.str().find("no level titled 'Nothing Like It'"), std::string::npos);
    // The CD folder exists but holds no Quake, so the title is found and the install fails on the
    // target instead.
    s.quakeDir = dir.folder("cd");
    EXPECT_EQ(installLevels(s, {"Plain"}, false), kCommandFailed);
    EXPECT_NE(err.str().find("no Quake in"), std::string::npos) << err.str();
    // One folder up there is no levels.csv, and the message has to name the file.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(listLevels(s), kCommandFailed);
    EXPECT_NE(err.str().find("levels.csv"), std::string::npos);
}

// --play watches the engine's first seconds: one that ends with an error at once fails the
// command with the engine's last line; one that gets going, or ends well, does not.
TEST_F(LevelCommands, PlayTellsAnEngineThatFailsAtOnce) {
    struct Case {
        const char* engine;
        int status;
        const char* err;
    };
    // The second script writes its process id to a temporary name and renames it, so a reader
    // cannot meet a half-written file. exec keeps that id for the sleep. The third ends at once
    // too, but with status 0, which counts as success.
    const Case cases[] = {
        {"echo 'Quake 1.09'\necho \"Couldn't load gfx/colormap.lmp\" >&2\nexit 1\n", kCommandFailed,
         "grimvale: quake.exe ended at once: Couldn't load gfx/colormap.lmp\n"},
        {"echo $$ > ../running.tmp; mv ../running.tmp ../running\nexec sleep 60\n", kCommandDone, ""},
        {"echo 'Quake 1.09'\nexit 0\n", kCommandDone, ""},
    };
    auto s = setup();
    ASSERT_EQ(installLevels(s, {"Plain"}, false), kCommandDone) << err.str();
    const fs::path engine = dir.path() / "quake" / "quake.exe";
    for (const Case& c : cases) {
        writeFile(engine, std::string("#!/bin/sh\n") + c.engine);
        fs::permissions(engine, fs::perms::owner_all);
        // Emptied for each case because the whole text is compared, not searched.
        err.str("");
        EXPECT_EQ(playLevel(s, "Plain"), c.status) << c.engine;
        EXPECT_EQ(err.str(), c.err);
    }
    const std::string running = testing::readFile(dir.path() / "running");
    ASSERT_FALSE(running.empty());
    const pid_t stillRunning = static_cast<pid_t>(std::stol(running));
    // Signal 0 delivers nothing and just asks whether the process exists. The SIGTERM after it
    // keeps the sleep from outliving the test by a minute.
    EXPECT_EQ(::kill(stillRunning, 0), 0) << "the engine ended with the command";
    ::kill(stillRunning, SIGTERM);
}

// Two processes adding records at once: with the lock neither write loses the other's.
TEST(StoreLock, TwoProcessesNeverLoseEachOthersRecords) {
    TempDir dir;
    const auto file = dir.path() / "Grimvale.ini";
    constexpr int kRounds = 200;
    auto writer = [&](const std::string& section) {
        // Opening anew for each record gives 200 separate read-and-write turns per process, and so
        // many chances to collide.
        for (int i = 0; i < kRounds; ++i) {
            auto store = SettingsStore::open(file);
            store.writeString(section, "File" + std::to_string(i), "x");
            store.release();
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither runs the remaining tests nor the destructors
    // of objects it shares with the parent, such as the temporary folder's.
    if (child == 0) {
        writer("Child");
        ::_exit(0);
    }
    writer("Parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = SettingsStore::open(file);
    for (const char* section : {"Child", "Parent"})
        for (int i = 0; i < kRounds; ++i)
            EXPECT_EQ(store.readString(section, "File" + std::to_string(i)), "x") << section << i;
}

TEST(StoreLock, NestedOpensInOneProcessDoNotWaitForThemselves) {
    TempDir dir;
    const auto file = dir.path() / "Grimvale.ini";
    auto outer = SettingsStore::open(file);
    // Opened while outer is still held; a lock that made the process wait for itself would hang
    // here.
    auto inner = SettingsStore::open(file);
    inner.writeString("A", "B", "C");
    inner.release();
    // outer was opened before the write and is released after it, so the last check also shows
    // that it does not put the older contents back.
    outer.release();
    EXPECT_EQ(SettingsStore::open(file).readString("A", "B"), "C");
}

} // namespace
} // namespace launcher::core
