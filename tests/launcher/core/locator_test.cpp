#include "launcher/core/quake/locator.h"

#include "common/file_lock.h"
#include "fixtures.h"
#include "launcher/core/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

class LocatorTest : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path settings = dir.path() / "Grimvale.ini";
    RecordingFeedback ui;

    quake::QuakeSearch search(std::vector<std::string> roots, std::string finalStatus = "") {
        for (auto& r : roots)
            r = dir.folder(r);
        return {settings, std::move(roots), std::move(finalStatus)};
    }
    std::string stored() const {
        return settings::SettingsStore::open(settings).readString("Main", "QuakeDir");
    }
    void store(const std::string& quakeDir) {
        settings::SettingsStore s = settings::SettingsStore::open(settings);
        s.writeString("Main", "QuakeDir", quakeDir);
        s.release();
    }
};

TEST_F(LocatorTest, RootsWalkedFirstThenLastToSecond) {
    for (auto r : {"r1", "r2", "r3"})
        fs::create_directories(dir.path() / r / "games");
    makeQuake(dir.path() / "r2" / "games" / "quake");
    makeQuake(dir.path() / "r3" / "games" / "quake");
    EXPECT_EQ(quake::searchForQuake("", search({"r1", "r2", "r3"}), ui), dir.folder("r3/games/quake"));

    makeQuake(dir.path() / "r1" / "deep" / "quake");
    store("");
    EXPECT_EQ(quake::searchForQuake("", search({"r1", "r2", "r3"}), ui), dir.folder("r1/deep/quake"));
}

// The walk runs without the store's lock: another launcher takes it meanwhile and writes a
// record, which the folder stored at the end of the walk leaves in place.
TEST_F(LocatorTest, TheWalkLeavesTheStoreToOtherLaunchers) {
    fs::create_directories(dir.path() / "root" / "a" / "b");
    makeQuake(dir.path() / "root" / "c" / "quake");
    store("/gone/");
    StoppingFeedback walking;
    bool lockTaken = false;
    walking.when = [&] {
        if (walking.asked == 1) {
            {
                common::UniqueFd other; // another open of the folder, as another process has
                lockTaken = common::lockExclusively(dir.path(), other, std::chrono::milliseconds(0)).done();
            }
            settings::SettingsStore meanwhile = settings::SettingsStore::open(settings);
            meanwhile.writeString("Harrow Mill", "LevelFileName", "gv1");
            meanwhile.release();
        }
        return false;
    };
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), walking), dir.folder("root/c/quake"));
    EXPECT_TRUE(lockTaken);
    EXPECT_EQ(settings::SettingsStore::read(settings).readString("Harrow Mill", "LevelFileName"), "gv1");
    EXPECT_EQ(stored(), dir.folder("root/c/quake"));
}

TEST_F(LocatorTest, SubfoldersExaminedLastNameFirst) {
    makeQuake(dir.path() / "root" / "a");
    makeQuake(dir.path() / "root" / "b");
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), ui), dir.folder("root/b"));
}

TEST_F(LocatorTest, QuakeExeWithoutId1IsRejectedAndNotEntered) {
    writeFile(dir.path() / "root" / "fake" / "quake.exe", "");
    makeQuake(dir.path() / "root" / "fake" / "inside");
    fs::create_directories(dir.path() / "root" / "fake" / "ID1x");
    EXPECT_EQ(quake::searchForQuake("", search({"root"}, "Ready"), ui), "");
    // The walk ended in the rejected folder, which is what it leaves stored.
    EXPECT_EQ(stored(), dir.folder("root/fake"));
}

TEST_F(LocatorTest, NamesMatchWithoutRegardToCase) {
    makeQuake(dir.path() / "root" / "Quake", "QUAKE.EXE", "Id1");
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), ui), dir.folder("root/Quake"));
    EXPECT_EQ(stored(), dir.folder("root/Quake"));
}

TEST_F(LocatorTest, HiddenFoldersAndLinksAreNotEntered) {
    makeQuake(dir.path() / "root" / ".hidden" / "quake");
    makeQuake(dir.path() / "elsewhere" / "quake");
    fs::create_directories(dir.path() / "root" / "sub");
    fs::create_directory_symlink(dir.path() / "root", dir.path() / "root" / "sub" / "loop");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "root" / "link");
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), ui), "");
}

// A bind mount shows the root again below itself. Walked last name first, the loop would be
// reached before "a" and Quake found through it; the walk knows the folder and passes it by.
// The mount lives in a private namespace of a child process.
TEST_F(LocatorTest, AFolderMountedInsideItselfIsWalkedOnce) {
    fs::path root = dir.path() / "root";
    makeQuake(root / "a");
    fs::create_directories(root / "z" / "loop");
    fs::path answer = dir.path() / "answer";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool isolated = ::unshare(CLONE_NEWNS) == 0;
        if (!isolated) {
            // Without root: a user namespace of our own grants the mount.
            std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
            isolated = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (!isolated || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(root.c_str(), (root / "z" / "loop").c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        std::ofstream(answer) << quake::searchForQuake("", search({"root"}), ui);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(answer), dir.folder("root/a"));
}

TEST_F(LocatorTest, RememberedFolderTakenAtOnceEvenWithoutId1) {
    writeFile(dir.path() / "q" / "quake.exe", "");
    makeQuake(dir.path() / "root" / "real");
    EXPECT_EQ(quake::searchForQuake(dir.folder("q"), search({"root"}), ui), dir.folder("q"));
    EXPECT_EQ(ui.steps, 2); // the reset at the start and at the end: no walk
    EXPECT_EQ(stored(), dir.folder("q"));

    store(dir.folder("q"));
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), ui), dir.folder("q"));
    // A folder text without its final "/" is still the folder.
    EXPECT_EQ(quake::searchForQuake(dir.path().string() + "/q", search({}), ui), dir.folder("q"));
}

TEST_F(LocatorTest, StaleStoredFolderLeadsToWalkThatOverwritesIt) {
    fs::create_directories(dir.path() / "old");
    store(dir.folder("old"));
    makeQuake(dir.path() / "root" / "quake");
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), ui), dir.folder("root/quake"));
    EXPECT_EQ(stored(), dir.folder("root/quake"));
}

TEST_F(LocatorTest, TalkCueAtEveryTenthPendingCount) {
    // The root lists 25 empty folders: after each pick the list holds 24, 23, … 0, and 0
    // again when the walk ends, so the cue sounds at 20, 10, 0 and 0.
    for (int i = 0; i < 25; ++i)
        fs::create_directories(dir.path() / "root" / ("d" + std::to_string(100 + i)));
    EXPECT_EQ(quake::searchForQuake("", search({"root"}), ui), "");
    EXPECT_EQ(ui.count("talk.wav"), 4);
    EXPECT_EQ(ui.steps, 1 + 26 + 1); // reset, one step per folder, final reset
}

TEST_F(LocatorTest, FailedWalkLeavesFinalStatusAndZero) {
    fs::create_directories(dir.path() / "root" / "a" / "b");
    for (auto [final, name] : {std::pair{"", "install"}, {"Ready", "run"}}) {
        SCOPED_TRACE(name);
        ui = {};
        EXPECT_EQ(quake::searchForQuake("", search({"root", "missing"}, final), ui), "");
        ASSERT_FALSE(ui.statuses.empty());
        EXPECT_EQ(ui.statuses.front(), "Searching for Quake");
        EXPECT_EQ(ui.status(), final);
        EXPECT_EQ(ui.position, 0);
        EXPECT_EQ(stored(), dir.folder("root/a/b"));
    }
}

TEST_F(LocatorTest, NoRootAnswersEndsAsNotFound) {
    writeFile(dir.path() / "plainfile", "");
    EXPECT_EQ(quake::searchForQuake("", search({"missing", "plainfile"}, "Ready"), ui), "");
    EXPECT_EQ(ui.status(), "Ready");
    EXPECT_EQ(stored(), "");
}

// A walk the player stops finds nothing, even a Quake the rest of the walk would reach, and
// leaves the stored folder as it was.
TEST_F(LocatorTest, StoppedWalkFindsNothingAndRemembersNothing) {
    for (auto sub : {"a", "b", "c", "d"})
        fs::create_directories(dir.path() / "root" / sub / "inner");
    makeQuake(dir.path() / "root" / "a" / "inner" / "quake"); // walked last
    for (int stopAt : {1, 3}) {
        SCOPED_TRACE(stopAt);
        store(dir.folder("gone"));
        StoppingFeedback stopping;
        stopping.when = [&] { return stopping.asked >= stopAt; };
        EXPECT_EQ(quake::searchForQuake("", search({"root"}, "Ready"), stopping), "");
        EXPECT_EQ(stopping.asked, stopAt); // asked once per folder, no further
        EXPECT_EQ(stopping.status(), "Stopped");
        EXPECT_EQ(stopping.position, 0);
        EXPECT_EQ(stored(), dir.folder("gone"));
    }
    EXPECT_EQ(quake::searchForQuake("", search({"root"}, "Ready"), ui), dir.folder("root/a/inner/quake"));
}

TEST(LocatorRoots, TheListedOnesOrDefaults) {
    EXPECT_EQ(quake::searchRootsFor("/a::/b c:", "/home/ann"), (std::vector<std::string>{"/a", "/b c"}));
    EXPECT_EQ(quake::searchRootsFor("", "/home/ann"), std::vector<std::string>{})
        << "set but empty: no roots";
    auto roots = quake::searchRootsFor(std::nullopt, "/home/ann");
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/home/ann");
    EXPECT_EQ(roots.back(), "/run/media");
    EXPECT_EQ(quake::searchRootsFor(std::nullopt, "").front(), "/usr/local/games") << "no home, no home root";
}

} // namespace
