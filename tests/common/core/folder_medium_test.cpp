/*
 * Checks how a folder on disk serves as a medium: names as data files spell them are resolved to
 * the spelling on disk, and the resolved path is then used to list, open and read. The tests also
 * fix which names and entries are refused. The last test uses a medium held in memory to show that
 * a damaged file fails when it is read, not when its name is looked up.
 */
#include "common/medium/folder_medium.h"
#include "scratch_folder.h"
#include "tests/support/memory_medium.h"

#include <sys/stat.h>

namespace medium = common::medium;

namespace {

class FolderMediumTest : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        std::filesystem::create_directories(folder_ / "IMAGES" / "Sub");
        write("IMAGES/FMAIN.BMP", "picture");
        // Starts with the picture's name in another case, so a match on the beginning of a name
        // would go wrong.
        write("IMAGES/fmain.bmp.bak", "old");
        write("levels.csv", "Title\n");
    }
};

TEST_F(FolderMediumTest, DataNamesResolveToTheSpellingOnDisk) {
    const medium::FolderMedium cd(folder_);
    // Case and the kind of slash don't matter, and doubled separators and "." drop out. A ".." or
    // a leading separator gives no path, even where the target exists. The empty name is the
    // medium's root, which differs from no path.
    const struct {
        const char* dataName;
        std::optional<std::string> path;
    } cases[] = {
        {"images\\fmain.bmp", "IMAGES/FMAIN.BMP"},
        {"Images/Sub", "IMAGES/Sub"},
        {"LEVELS.CSV", "levels.csv"},
        {"images\\\\.\\fmain.bmp", "IMAGES/FMAIN.BMP"},
        {"", ""},
        {"images\\missing.bmp", std::nullopt},
        {"images\\..\\levels.csv", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\levels.csv", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cd.resolve(c.dataName), c.path) << c.dataName;
    // The length of 11 carries the NUL into the name; without it the view would end after
    // "levels".
    EXPECT_EQ(cd.resolve(std::string_view("levels\0.csv", 11)), std::nullopt);
}

TEST_F(FolderMediumTest, ListsAndReadsFiles) {
    const medium::FolderMedium cd(folder_);
    const std::vector<medium::Entry> entries = cd.list("IMAGES");
    ASSERT_EQ(entries.size(), 3u);
    // Sorted by byte value, capitals first: "FMAIN.BMP", "Sub", "fmain.bmp.bak".
    EXPECT_EQ(entries[0].name, "FMAIN.BMP");
    EXPECT_EQ(entries[0].size, 7u);
    EXPECT_EQ(entries[1].name, "Sub");
    EXPECT_EQ(entries[1].kind, medium::EntryKind::folder);
    EXPECT_EQ(medium::readWholeFile(cd, "IMAGES/FMAIN.BMP", 100), "picture");
    EXPECT_EQ(medium::readDataFile(cd, "images\\fmain.bmp", 100), "picture");
    // A missing data file is an empty answer, while a file over the limit throws: "picture" has 7
    // bytes, one more than the 6 allowed below.
    EXPECT_EQ(medium::readDataFile(cd, "images\\none.bmp", 100), std::nullopt);
    EXPECT_THROW(medium::readWholeFile(cd, "IMAGES/FMAIN.BMP", 6), medium::MediumError);
    EXPECT_THROW(cd.list("levels.csv"), medium::MediumError);
    EXPECT_EQ(cd.localPath("levels.csv"), folder_ / "levels.csv");
}

TEST_F(FolderMediumTest, AFifoInPlaceOfAFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((folder_ / "IMAGES" / "fview.bmp").c_str(), 0600), 0);
    const medium::FolderMedium cd(folder_);
    // Opening a pipe for plain reading would wait until a writer came.
    EXPECT_THROW(cd.open("IMAGES/fview.bmp"), medium::MediumError);
    EXPECT_EQ(cd.entry("IMAGES/fview.bmp"), std::nullopt);
}

TEST_F(FolderMediumTest, OpenMediumTellsFoldersFromOtherThings) {
    EXPECT_NO_THROW(medium::openMedium(folder_));
    EXPECT_THROW(medium::openMedium(folder_ / "none"), medium::MediumError);
    EXPECT_THROW(medium::openMedium("/dev/null"), medium::MediumError);
}

TEST(MemoryMediumTest, AReadOfADamagedFileFails) {
    testsupport::MemoryMedium cd(
        std::map<std::string, std::string>{{"maps/e1.bsp", "abcdef"}, {"Levels.csv", "x"}});
    // The mark affects reading only: the name still resolves and the other file still reads.
    cd.damaged.insert("maps/e1.bsp");
    EXPECT_EQ(cd.resolve("MAPS\\E1.BSP"), "maps/e1.bsp");
    EXPECT_EQ(medium::readDataFile(cd, "levels.csv", 10), "x");
    EXPECT_THROW(medium::readWholeFile(cd, "maps/e1.bsp", 10), medium::MediumError);
}

} // namespace
