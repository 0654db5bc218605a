/*
 * Checks that names written with backslashes and in any case lead to the real entries below a root
 * folder. The fixture builds a small tree in a fresh temporary folder for each test and removes it
 * afterwards. The tests compare the returned path with the spelling on disk; a part that matches
 * nothing is kept as written, while the single-folder lookup answers with an empty path.
 */
#include "common/cdpath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CdPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/grimvale-cdpath-XXXXXX";
        root = ::mkdtemp(pattern);
        fs::create_directories(root / "IMAGES");
        std::ofstream(root / "IMAGES" / "FMAIN.BMP") << "x";
        fs::create_directories(root / "text");
        std::ofstream(root / "text" / "tips.txt") << "x";
        // Differs from tips.txt in case alone, so the tests need a case-sensitive file system.
        std::ofstream(root / "text" / "Tips.TXT") << "y";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(CdPathTest, ResolvesBackslashesAndCase) {
    struct Case {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"images\\fmain.bmp", "IMAGES/FMAIN.BMP"},
        {"IMAGES\\FMAIN.BMP", "IMAGES/FMAIN.BMP"},
        {"Images/fMain.bmp", "IMAGES/FMAIN.BMP"},
        {"text\\tips.txt", "text/tips.txt"}, // the exact name wins over a case variant
        {"text\\TIPS.txt", "text/Tips.TXT"}, // among variants, the first in name order
        {"images\\missing.bmp", "IMAGES/missing.bmp"},
        {"nothing\\here.bmp", "nothing/here.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::resolveCdPath(c.name, root), root / c.expected) << c.name;
}

TEST_F(CdPathTest, AbsolutePathsResolveToo) {
    EXPECT_EQ(common::resolveCaseInsensitive(root / "images" / "fmain.bmp"), root / "IMAGES" / "FMAIN.BMP");
}

TEST_F(CdPathTest, RelativeToTheCurrentFolder) {
    fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before TearDown deletes
    // root.
    fs::current_path(root);
    EXPECT_TRUE(fs::exists(common::resolveCdPath("images\\fmain.bmp")));
    fs::current_path(before);
}

TEST_F(CdPathTest, FindEntryNoCase) {
    EXPECT_EQ(common::findEntryNoCase(root, "images"), root / "IMAGES");
    EXPECT_TRUE(common::findEntryNoCase(root, "absent").empty());
    EXPECT_TRUE(common::findEntryNoCase(root / "nofolder", "x").empty());
}

} // namespace
