#include "launcher/core/quake/quake_walk.h"

#include "common/open_folder.h"
#include "fixtures.h"
#include "launcher/core/quake/entered_folders.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

TEST(EnteredFolders, EachIdentityEnteredOnceAlsoAfterTheTableGrows) {
    quake::EnteredFolders entered;
    // Far more than the first table holds; the same inodes on two devices are two folders.
    for (int round = 0; round < 2; ++round)
        for (std::uintmax_t device : {1u, 2u})
            for (std::uintmax_t inode = 0; inode < 20000; ++inode)
                ASSERT_EQ(entered.enter({device, inode}), round == 0) << device << ":" << inode;
}

// Mounts seen by this process only, undone at the end. Mounting needs privileges: as
// another user the tests that mount cannot run.
class PrivateMounts {
  public:
    PrivateMounts() {
        static const bool own =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        allowed_ = own;
    }
    ~PrivateMounts() {
        for (auto at = made_.rbegin(); at != made_.rend(); ++at)
            ::umount2(at->c_str(), MNT_DETACH);
    }
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;
    bool allowed() const { return allowed_; }
    void bind(const fs::path& from, const fs::path& at) {
        made(at, ::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr));
    }
    void memory(const fs::path& at) { made(at, ::mount("none", at.c_str(), "tmpfs", 0, nullptr)); }

  private:
    void made(const fs::path& at, int result) {
        ASSERT_EQ(result, 0) << at;
        made_.push_back(at);
    }
    bool allowed_ = false;
    std::vector<fs::path> made_;
};

// The walk reads entry types from the listing, or asks for each entry's type where the
// file system lists none; both walk the same folders.
class QuakeWalk : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { common::FolderEntries::testTypesUnknown = GetParam(); }
    void TearDown() override { common::FolderEntries::testTypesUnknown = false; }
    quake::WalkOutcome walk(std::vector<std::string> roots) {
        for (auto& root : roots)
            root = dir.folder(root);
        return quake::walkForQuake(roots, ui);
    }
    TempDir dir;
    RecordingFeedback ui;
};

TEST_P(QuakeWalk, FindsQuakeBelowFoldersAndPassesLinksAndHiddenFolders) {
    fs::path root = dir.path() / "root";
    makeQuake(root / "games" / "quake", "Quake.exe", "ID1");
    makeQuake(root / ".hidden" / "quake");
    makeQuake(dir.path() / "elsewhere" / "quake");
    fs::create_directory_symlink(dir.path() / "elsewhere", root / "zlink"); // walked first, if at all
    fs::create_directory_symlink(root, root / "games" / "zloop");
    quake::WalkOutcome out = walk({"root"});
    EXPECT_TRUE(out.found);
    EXPECT_EQ(out.last, dir.folder("root/games/quake"));
    EXPECT_EQ(ui.steps, 2); // root and games

    fs::remove_all(root / "games");
    ui = {};
    out = walk({"root"});
    EXPECT_FALSE(out.found);
    EXPECT_EQ(out.last, dir.folder("root"));
    EXPECT_EQ(ui.steps, 1);
}

// pak0.pak in id1 makes a Quake folder without quake.exe; an id1 without it does not.
TEST_P(QuakeWalk, TellsQuakeByPak0InId1) {
    writeFile(dir.path() / "root" / "b" / "id1" / "notes.txt", "");
    writeFile(dir.path() / "root" / "a" / "Id1" / "PAK0.PAK", "");
    quake::WalkOutcome out = walk({"root"});
    EXPECT_TRUE(out.found);
    EXPECT_EQ(out.last, dir.folder("root/a"));
}

// Deeper than the walk keeps folders open: the deepest are opened by their whole path.
TEST_P(QuakeWalk, WalksATreeDeeperThanItKeepsOpen) {
    fs::path deep = dir.path() / "root";
    for (int depth = 0; depth < 150; ++depth) {
        fs::create_directories(deep / "a");
        deep /= "b";
    }
    makeQuake(deep);
    quake::WalkOutcome out = walk({"root"});
    EXPECT_TRUE(out.found);
    EXPECT_EQ(out.last, deep.string() + "/");
    EXPECT_EQ(ui.steps, 150) << "each folder on the way entered once, its \"a\" not yet";

    // With nothing found every folder is entered once, and the walk ends in the top "a".
    fs::remove_all(deep);
    ui = {};
    out = walk({"root"});
    EXPECT_FALSE(out.found);
    EXPECT_EQ(out.last, dir.folder("root/a"));
    EXPECT_EQ(ui.steps, 1 + 149 + 150); // root, the "b" chain, every "a"
}

TEST_P(QuakeWalk, RootsAfterTheFirstAreWalkedLastToSecond) {
    for (auto r : {"r1", "r2", "r3"})
        fs::create_directories(dir.path() / r / "sub");
    quake::WalkOutcome out = walk({"r1", "r2", "r3"});
    EXPECT_FALSE(out.found);
    EXPECT_EQ(out.last, dir.folder("r2/sub"));
    EXPECT_EQ(ui.steps, 6);
}

// A bind mount shows a folder a second time: the walk enters it once, under whichever path
// comes first, and an ancestor shown below itself does not make it loop. Another file
// system mounted in the tree is walked as any folder.
TEST_P(QuakeWalk, EntersAFolderShownTwiceByAMountOnceAndWalksOtherFileSystems) {
    PrivateMounts mounts;
    if (!mounts.allowed())
        GTEST_SKIP() << "mounting needs privileges";
    fs::path root = dir.path() / "root";
    for (const char* folder : {"a/x", "a/y", "z/m", "z/loop", "q"})
        fs::create_directories(root / folder);
    mounts.bind(root / "a", root / "z" / "m");
    mounts.bind(root, root / "z" / "loop");
    quake::WalkOutcome out = walk({"root"});
    EXPECT_FALSE(out.found);
    EXPECT_EQ(ui.steps, 6) << "root, z, z/m with its x and y, q; a and z/loop are shown again";

    mounts.memory(root / "q");
    makeQuake(root / "q" / "quake");
    ui = {};
    out = walk({"root"});
    EXPECT_TRUE(out.found);
    EXPECT_EQ(out.last, dir.folder("root/q/quake"));
}

INSTANTIATE_TEST_SUITE_P(Types, QuakeWalk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LookedUp" : "Listed"; });

} // namespace
