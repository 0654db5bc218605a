/*
 * Checks how a demo folder on an image is copied into a cache on disk, when that copy is taken up
 * again and which inputs make it fail. The fixture's copy() calls demoFolderOnDisk on a temporary
 * cache and records the progress calls; a test clears that record before a second copy, so that an
 * empty record afterwards means reuse. filesBelow() then compares the files on disk with the bytes
 * in kImage. A marker in a folder named "whole" tells a finished copy from a broken one.
 */
#include "demobrowser/core/demo_cache.h"

#include "common/medium/folder_medium.h"
#include "tests/demobrowser/fixture.h"
#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using demobrowser::core::demoCacheRoot;
using demobrowser::core::DemoCopyError;
using demobrowser::core::demoFolderOnDisk;
using demobrowser::test::readFile;
using demobrowser::test::TempDir;
using testsupport::MemoryMedium;

// The marsh demo has a nested folder, a large file and an empty one; the tide demo and
// cd/levels.csv must stay out of its copy. The progress test adds up the marsh file sizes by hand,
// so a change of text here changes that total.
const std::map<std::string, std::string> kImage = {
    {"DEMOS/marsh/marsh.ini", "[setup]\nrun=play.sh\n"},
    {"DEMOS/marsh/play.sh", "#!/bin/sh\n"},
    {"DEMOS/marsh/Data/level.bsp", std::string(300 * 1024, 'L')},
    {"DEMOS/marsh/Data/empty", ""},
    {"DEMOS/tide/tide.ini", "[setup]\n"},
    {"cd/levels.csv", "x"},
};

// Every file below `folder`, by relative path, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = readFile(e.path());
    return files;
}

class DemoCacheTest : public ::testing::Test {
  protected:
    // Appends to progress and never clears it, so a test that copies twice must clear it before
    // the call it wants to judge.
    fs::path copy(const common::medium::Medium& medium, std::string_view folder = "DEMOS/marsh") {
        return demoFolderOnDisk(medium, folder, cache, [this](std::uint64_t done, std::uint64_t total) {
            progress.emplace_back(done, total);
        });
    }
    // The copy's files as the demo folder of kImage holds them.
    static std::map<std::string, std::string> marshFiles() {
        return {{"marsh.ini", kImage.at("DEMOS/marsh/marsh.ini")},
                {"play.sh", kImage.at("DEMOS/marsh/play.sh")},
                {"Data/level.bsp", kImage.at("DEMOS/marsh/Data/level.bsp")},
                {"Data/empty", ""}};
    }

    // Must stay ahead of cache and image: members are initialised in order of declaration, and
    // both build their paths from dir.
    TempDir dir;
    const fs::path cache = dir.path() / "cache" / "vantrel";
    const MemoryMedium image{kImage, dir.path() / "disc.iso"};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
};

TEST_F(DemoCacheTest, FirstUseCopiesThatDemoAloneBelowTheCache) {
    const fs::path folder = copy(image);
    EXPECT_EQ(folder.filename(), "marsh");
    // The added slash demands a path inside the cache; a sibling folder whose name merely begins
    // the same way would fail.
    EXPECT_TRUE(folder.string().starts_with(cache.string() + "/"));
    EXPECT_EQ(filesBelow(folder), marshFiles());
    // The other demo and the rest of the image stay where they are.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "tide"));
    // Its commands can start: the medium keeps no modes.
    EXPECT_NE(fs::status(folder / "play.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
    ASSERT_FALSE(progress.empty());
    // level.bsp, play.sh and marsh.ini in that order; the empty file adds nothing, which gives
    // 307,230 bytes.
    const std::uint64_t total = 300 * 1024 + 10 + 20;
    EXPECT_EQ(progress.back(), std::make_pair(total, total));
    // Nothing half-made is left beside it.
    for (const auto& e : fs::directory_iterator(folder.parent_path()))
        EXPECT_EQ(e.path().filename(), "marsh");
}

TEST_F(DemoCacheTest, AWholeCopyIsReusedAndAnythingElseIsMadeAgain) {
    struct Case {
        const char* why;
        std::function<void(const fs::path& copy)> change;
        bool reused;
    };
    // The size case cuts play.sh from 10 bytes to 3. The marker case leaves the demo's files
    // untouched, so it shows that complete files alone are not enough for reuse.
    const Case cases[] = {
        {"whole", [](const fs::path&) {}, true},
        {"a file missing", [](const fs::path& c) { fs::remove(c / "Data" / "empty"); }, false},
        {"a file of another size", [](const fs::path& c) { fs::resize_file(c / "play.sh", 3); }, false},
        {"the copy gone", [](const fs::path& c) { fs::remove_all(c); }, false},
        {"no marker",
         [this](const fs::path&) {
             for (const auto& e : fs::recursive_directory_iterator(cache))
                 if (e.path().parent_path().filename() == "whole")
                     fs::remove(e.path());
         },
         false},
    };
    for (const Case& c : cases) {
        fs::remove_all(cache);
        const fs::path first = copy(image);
        // A mark of our own, of the same size, tells a reused copy from a new one.
        demobrowser::test::writeFile(first / "marsh.ini",
                                     std::string(kImage.at("DEMOS/marsh/marsh.ini").size(), '#'));
        c.change(first);
        progress.clear();
        const fs::path second = copy(image);
        EXPECT_EQ(second, first) << c.why;
        EXPECT_EQ(progress.empty(), c.reused) << c.why;
        auto expected = marshFiles();
        // Reuse goes by presence and size, not by content: the 20 '#' characters survive in a
        // reused copy, while a new copy brings back the text from the image.
        if (c.reused)
            expected["marsh.ini"] = std::string(expected["marsh.ini"].size(), '#');
        EXPECT_EQ(filesBelow(second), expected) << c.why;
    }
}

TEST_F(DemoCacheTest, ADamagedFileStopsTheCopyAndLeavesNothingToReuse) {
    // Shares the origin of the good image, so both map to the same place in the cache and the
    // later good copy meets what the failed one left.
    MemoryMedium damaged(kImage, image.origin());
    damaged.damaged = {"DEMOS/marsh/Data/level.bsp"};
    try {
        copy(damaged);
        ADD_FAILURE() << "the copy went through";
    } catch (const DemoCopyError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read DEMOS/marsh/Data/level.bsp in " +
                                             image.origin().string() + ": " + image.origin().string() +
                                             ": a sector cannot be read");
    }
    // Nothing but perhaps the old copy without its marker; the next try copies again.
    const fs::path demos = demobrowser::core::demoCopyFolder(image, "DEMOS/marsh", cache).parent_path();
    // The iterator throws if the folder is absent, as is_empty() does below, so both folders are
    // expected to exist even after a failed copy.
    for (const auto& e : fs::directory_iterator(demos))
        EXPECT_EQ(e.path().filename(), "marsh") << "left behind: " << e.path();
    EXPECT_TRUE(fs::is_empty(demos.parent_path() / "whole"));
    progress.clear();
    const fs::path whole = copy(image);
    EXPECT_EQ(filesBelow(whole), marshFiles());
    EXPECT_FALSE(progress.empty());

    // A copy found wanting is made again, and when that fails the old one is not taken up later.
    fs::remove(whole / "play.sh");
    // With play.sh gone the copy no longer counts as whole, so the damaged image is read again.
    // The marker of the earlier success must not outlive this failure.
    EXPECT_THROW(copy(damaged), DemoCopyError);
    EXPECT_TRUE(fs::is_empty(demos.parent_path() / "whole"));
    progress.clear();
    EXPECT_EQ(filesBelow(copy(image)), marshFiles());
    EXPECT_FALSE(progress.empty());
}

TEST_F(DemoCacheTest, EachImageAndDemoHasItsOwnCopy) {
    // The same files under another origin: the image's path, not its content, keeps the two copies
    // apart.
    const MemoryMedium other(kImage, dir.path() / "other" / "disc.iso");
    const fs::path a = copy(image), b = copy(other), c = copy(image, "DEMOS/tide");
    EXPECT_NE(a, b);
    EXPECT_NE(a.parent_path(), c.parent_path().parent_path());
    EXPECT_EQ(a.parent_path(), c.parent_path());
    EXPECT_EQ(filesBelow(b), marshFiles());
    EXPECT_EQ(filesBelow(c), (std::map<std::string, std::string>{{"tide.ini", "[setup]\n"}}));
}

// A medium whose listings hold names that would lead out of the copy.
class HostileMedium final : public common::medium::Medium {
  public:
    explicit HostileMedium(const fs::path& origin) : inner_({{"demos/evil/good.txt", "good"}}, origin) {}
    const fs::path& origin() const override { return inner_.origin(); }
    std::optional<std::string> resolve(std::string_view name) const override { return inner_.resolve(name); }
    std::optional<common::medium::Entry> entry(std::string_view path) const override {
        return inner_.entry(path);
    }
    std::vector<common::medium::Entry> list(std::string_view folder) const override {
        auto entries = inner_.list(folder);
        // The size of 4 given to these names matches the four bytes that open() hands out, so a
        // wrong length cannot be the reason they are left out. The names climb upwards, start at
        // the root, are empty or pass through a subfolder.
        if (folder == "demos/evil")
            for (const char* name :
                 {"..", ".", "../../../../escaped.txt", "/tmp/escaped.txt", "", "sub/../../x"})
                entries.push_back({name, common::medium::EntryKind::file, 4});
        if (folder == "demos/evil")
            entries.push_back({"..", common::medium::EntryKind::folder, 0});
        return entries;
    }
    // Answers every path with good.txt, so a bad name that got as far as being opened would yield
    // real bytes to write, and the test could find them.
    std::unique_ptr<common::medium::FileReader> open(std::string_view) const override {
        return inner_.open("demos/evil/good.txt");
    }

  private:
    MemoryMedium inner_;
};

TEST_F(DemoCacheTest, NamesThatLeaveTheCopyAreNotCopied) {
    const HostileMedium hostile(dir.path() / "disc.iso");
    const fs::path folder = copy(hostile, "demos/evil");
    EXPECT_EQ(filesBelow(folder), (std::map<std::string, std::string>{{"good.txt", "good"}}));
    // Nothing was written anywhere else below the test's folder.
    std::vector<fs::path> written;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        if (e.is_regular_file() && e.path().parent_path().filename() != "whole" &&
            e.path() != folder / "good.txt")
            written.push_back(e.path());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector, where it would be undefined.
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_FALSE(fs::exists("/tmp/escaped.txt"));
    // Here the requested demo folder itself ends in a dot name, and the whole call is refused; bad
    // names within a listing are merely passed over.
    for (const char* name : {"demos/..", "..", "demos/."})
        EXPECT_THROW(copy(hostile, name), DemoCopyError) << name;
}

TEST_F(DemoCacheTest, AFolderDemoStartsInPlace) {
    demobrowser::test::writeFile(dir.path() / "cd" / "demos" / "marsh" / "marsh.ini", "");
    const common::medium::FolderMedium folder(dir.path() / "cd");
    EXPECT_EQ(copy(folder, "demos/marsh"), dir.path() / "cd" / "demos" / "marsh");
    EXPECT_FALSE(fs::exists(cache));
}

TEST(DemoCacheRoot, FollowsTheBaseDirectoryRules) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path root;
    };
    // An absolute first value wins; an unset, empty or relative one falls back to .cache below the
    // home folder. Without a home either, the result is an empty path.
    const Case cases[] = {
        {"/x/cache", "/home/u", "/x/cache/vantrel"},
        {std::nullopt, "/home/u", "/home/u/.cache/vantrel"},
        {"", "/home/u", "/home/u/.cache/vantrel"},
        {"relative", "/home/u", "/home/u/.cache/vantrel"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(demoCacheRoot(c.xdg, c.home), c.root) << c.xdg.value_or("(unset)");
}

// An empty cache path is what demoCacheRoot gives when neither value is set. A demo on an image
// needs a copy, so it cannot go on without one.
TEST(DemoCacheRoot, NoCacheIsAnErrorForAnImageOnly) {
    const MemoryMedium image(kImage);
    EXPECT_THROW(demoFolderOnDisk(image, "DEMOS/marsh", {}), DemoCopyError);
}

} // namespace
