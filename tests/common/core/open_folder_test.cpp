/*
 * Checks opening folders, also relative to an open parent, and reading their entries through a
 * buffer the caller provides. The parameterised tests run twice, once with the types the file
 * system lists and once with a static switch that makes the reader look each type up, and both
 * runs must agree. The remaining tests cover links, identities, the inodes of the dots, and the
 * rule by which a short read may end a listing early. Expected inodes come from path lookups,
 * independent of the listing.
 */
#include "common/open_folder.h"

#include "scratch_folder.h"

#include <map>
#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class OpenFolderTest : public ScratchFolder, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        // The switch is static and so shared by each reader in the process, not only by this
        // test's.
        common::FolderEntries::testTypesUnknown = GetParam();
    }
    void TearDown() override {
        // Put back, or the tests that run afterwards in this process would look types up as well.
        common::FolderEntries::testTypesUnknown = false;
        ScratchFolder::TearDown();
    }
    // Every entry as read through a buffer of `bufferSize` bytes, each name once.
    std::map<std::string, common::EntryType> entries(const common::OpenFolder& folder, size_t bufferSize,
                                                     bool shortReadEnds = false) {
        // The size is known only at run time, and small sizes are wanted to force several reads.
        auto buffer = std::make_unique<char[]>(bufferSize);
        common::FolderEntries reader(folder, std::span<char>(buffer.get(), bufferSize),
                                     common::ShortReadEnd{shortReadEnds, std::nullopt});
        std::map<std::string, common::EntryType> seen;
        // A name that comes a second time isn't inserted, so the flag returned is false and the
        // check fails.
        while (auto entry = reader.next())
            EXPECT_TRUE(seen.emplace(std::string(entry->name), entry->type).second) << entry->name;
        return seen;
    }
};

// Listed types and types looked up one by one (as for a file system that lists none) agree.
TEST_P(OpenFolderTest, ListsEachEntryWithItsOwnType) {
    fs::create_directory(folder_ / "sub");
    write("file", "x");
    fs::create_directory_symlink(folder_ / "sub", folder_ / "folder-link");
    fs::create_symlink(folder_ / "file", folder_ / "file-link");
    fs::create_symlink(folder_ / "none", folder_ / "dangling");
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    // Without a parent the path stands on its own; the last argument says whether a link as the
    // last part is followed.
    common::OpenFolder folder(nullptr, folder_.string(), false);
    ASSERT_TRUE(folder.isOpen());
    using T = common::EntryType;
    // Links are reported as links even where they lead to a folder or a file, and "." and ".."
    // don't appear.
    EXPECT_EQ(entries(folder, 32 * 1024), (std::map<std::string, T>{{"sub", T::folder},
                                                                    {"file", T::file},
                                                                    {"folder-link", T::symlink},
                                                                    {"file-link", T::symlink},
                                                                    {"dangling", T::symlink},
                                                                    {"pipe", T::other}}));
}

// A buffer that holds a few entries only: the folder is read in many pieces, none lost.
TEST_P(OpenFolderTest, ReadsALargeFolderInPieces) {
    std::map<std::string, common::EntryType> made;
    for (int i = 0; i < 500; ++i) {
        // Names of over 100 bytes: a buffer of 1024 holds ten at the most, so 500 entries take at
        // least 50 reads.
        const std::string name = std::string(100, 'n') + std::to_string(i);
        if (i % 2)
            fs::create_directory(folder_ / name);
        else
            write(name, "");
        made[name] = i % 2 ? common::EntryType::folder : common::EntryType::file;
    }
    // A read short of the longest entry's room is the last only where the caller says so.
    for (bool shortReadEnds : {false, true}) {
        SCOPED_TRACE(shortReadEnds);
        common::OpenFolder folder(nullptr, folder_.string(), false);
        // Comparing with everything made finds lost entries as well as wrong types at the borders
        // between reads.
        EXPECT_EQ(entries(folder, 1024, shortReadEnds), made);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, OpenFolderTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LookedUp" : "Listed"; });

TEST_F(ScratchFolder, OpensBelowAParentAndFollowsALinkOnlyWhenAsked) {
    fs::create_directories(folder_ / "a" / "b");
    fs::create_directory_symlink(folder_ / "a", folder_ / "link");
    common::OpenFolder root(nullptr, folder_.string(), false);
    // Declared in this order because b is opened through a, which has to be open by then.
    common::OpenFolder a(&root, "a", false), b(&a, "b", false);
    ASSERT_TRUE(b.isOpen());
    EXPECT_EQ(b.identity(), common::fileIdentity(folder_ / "a" / "b"));
    // Gives a child's identity from its parent and its name, without opening the child here.
    EXPECT_EQ(common::identityOf(&a, "b"), common::fileIdentity(folder_ / "a" / "b"));

    // The same link is refused here and accepted below; only the last argument differs.
    EXPECT_FALSE(common::OpenFolder(&root, "link", false).isOpen());
    common::OpenFolder followed(&root, "link", true);
    ASSERT_TRUE(followed.isOpen());
    EXPECT_EQ(followed.identity(), a.identity());

    write("file", "");
    // Following links is allowed here, so the refusal comes from what the names lead to: a plain
    // file or nothing.
    for (const char* name : {"file", "missing"}) {
        SCOPED_TRACE(name);
        common::OpenFolder notFolder(&root, name, true);
        EXPECT_FALSE(notFolder.isOpen());
        EXPECT_EQ(notFolder.identity(), std::nullopt);
        char buffer[1024];
        // Listing a folder that didn't open ends at once instead of failing.
        EXPECT_FALSE(common::FolderEntries(notFolder, buffer).next()) << "nothing to list";
    }
}

TEST_F(ScratchFolder, ListsTheInodesOfItsEntriesAndDots) {
    fs::create_directory(folder_ / "sub");
    write("file", "x");
    common::OpenFolder top(nullptr, folder_.string(), false);
    char buffer[4096];
    common::FolderEntries entries(top, buffer);
    std::map<std::string, std::uint64_t> inodes;
    while (auto entry = entries.next())
        inodes[std::string(entry->name)] = entry->inode;
    // The whole map is compared, so a "." or ".." among the entries would fail the test.
    EXPECT_EQ(inodes, (std::map<std::string, std::uint64_t>{
                          {"sub", common::fileIdentity(folder_ / "sub")->inode},
                          {"file", common::fileIdentity(folder_ / "file")->inode}}));
    // Asked for after the listing has run to its end; the dots are kept apart from the entries.
    EXPECT_EQ(entries.dots(), (common::DotInodes{common::fileIdentity(folder_)->inode,
                                                 common::fileIdentity(folder_.parent_path())->inode}));
}

// A short read ends the listing only on a filling file system, and, where that is known of
// the parent only, when the dots show the folder is on the parent's file system.
TEST_F(ScratchFolder, TakesAShortReadAsTheLastOnlyWhereTheRuleHolds) {
    for (const char* name : {"a", "b", "c"})
        fs::create_directory(folder_ / name);
    // The true inodes of "." and "..", from which the rows below make matching and differing
    // rules.
    const common::DotInodes dots{common::fileIdentity(folder_)->inode,
                                 common::fileIdentity(folder_.parent_path())->inode};
    struct Case {
        const char* what;
        common::ShortReadEnd rule;
        // Two reads mean that the reader asked again and got nothing; one means that the first,
        // short read was taken as the last.
        int reads;
    } cases[] = {
        {"no rule", {}, 2},
        {"filling", {true, std::nullopt}, 1},
        {"filling, the dots expected", {true, dots}, 1},
        {"filling, another folder", {true, common::DotInodes{dots.self + 1, dots.parent}}, 2},
        {"filling, a mount's root", {true, common::DotInodes{dots.self, dots.self}}, 2},
        {"not filling, the dots expected", {false, dots}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::OpenFolder folder(nullptr, folder_.string(), false);
        // Far more room than three short names need, so the first read is short in each case.
        char buffer[32 * 1024];
        common::FolderEntries entries(folder, buffer, c.rule);
        int listed = 0;
        while (entries.next())
            ++listed;
        // The rule may save a read but must not change what is listed.
        EXPECT_EQ(listed, 3);
        EXPECT_EQ(entries.reads(), c.reads);
    }
}

} // namespace
