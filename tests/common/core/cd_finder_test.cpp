#include "common/cd_finder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 2> kMarkers = {"levels.csv", "images\\fmain.bmp"};
constexpr common::CdMarks kEveryMarker{kMarkers, kMarkers};

class CdFinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/grimvale-cdfinder-XXXXXX";
        root = ::mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root); }

    // A CD copy as a case-blind copy may leave it: upper-case names.
    fs::path makeCd(const fs::path& folder) {
        fs::create_directories(folder / "IMAGES");
        std::ofstream(folder / "LEVELS.CSV") << "Title\r\n";
        std::ofstream(folder / "IMAGES" / "FMAIN.BMP") << "BM";
        return folder;
    }
    fs::path emptyFolder() const {
        fs::create_directories(root / "empty");
        return root / "empty";
    }
    // Where the search looks, and the CD it should find there (none: empty).
    struct SearchCase {
        common::CdSearch search;
        fs::path expected;
    };
    fs::path root;
};

TEST_F(CdFinderTest, TriesThePlacesInOrder) {
    const fs::path current = makeCd(root / "current"), option = makeCd(root / "option"),
                   remembered = makeCd(root / "remembered"), media = makeCd(root / "media" / "DISC");
    const fs::path empty = emptyFolder();
    const SearchCase cases[] = {
        {{current, option, remembered, {root / "media"}}, current},
        {{empty, option, remembered, {root / "media"}}, option},
        {{empty, {}, remembered, {root / "media"}}, remembered},
        {{empty, root / "missing", root / "gone", {root / "media"}}, media},
        {{empty, {}, {}, {root / "nothing", root / "media"}}, media},
        {{empty, {}, {}, {root / "media" / "DISC"}}, media}, // a root that is the CD itself (/cdrom)
        {{empty, {}, {}, {empty}}, {}},
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(common::findCdFolder(c.search, kEveryMarker), c.expected) << c.expected;
}

// A damaged copy pointed at still starts (and names the picture it lacks); found by
// searching, a lone catalogue is not taken for the CD.
TEST_F(CdFinderTest, AFolderPointedAtNeedsOnlyTheCatalogue) {
    const fs::path damaged = makeCd(root / "damaged");
    fs::remove(damaged / "IMAGES" / "FMAIN.BMP");
    fs::create_directories(root / "media");
    fs::create_symlink(damaged, root / "media" / "DISC");
    const fs::path empty = emptyFolder();
    const SearchCase cases[] = {
        {{damaged, {}, {}, {}}, damaged},
        {{empty, damaged, {}, {}}, damaged},
        {{empty, {}, damaged, {}}, {}},
        {{empty, {}, {}, {root / "media"}}, {}},
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(common::findCdFolder(c.search, common::kGrimvaleCd), c.expected) << c.expected;
}

TEST_F(CdFinderTest, NeedsEveryMarkerAsAFile) {
    fs::create_directories(root / "half" / "images");
    std::ofstream(root / "half" / "levels.csv") << "x";
    EXPECT_FALSE(common::holdsDataFiles(root / "half", kMarkers));
    fs::create_directories(root / "half" / "images" / "fmain.bmp");
    EXPECT_FALSE(common::holdsDataFiles(root / "half", kMarkers)) << "a folder named like the picture";
    EXPECT_TRUE(common::holdsDataFiles(makeCd(root / "whole"), kMarkers));
}

TEST_F(CdFinderTest, MediaRootsAreTheListedOnesWhenSet) {
    EXPECT_EQ(common::mediaRootsFor("/a:/b/c::/d", "ann"), (std::vector<fs::path>{"/a", "/b/c", "/d"}));
    EXPECT_EQ(common::mediaRootsFor(std::nullopt, "ann"),
              (std::vector<fs::path>{"/media/ann", "/run/media/ann", "/media", "/mnt", "/cdrom"}));
    EXPECT_EQ(common::mediaRootsFor(std::nullopt, ""), (std::vector<fs::path>{"/media", "/mnt", "/cdrom"}));
}

} // namespace
