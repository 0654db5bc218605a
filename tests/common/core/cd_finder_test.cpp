/*
 * Checks the search for the game's CD, as a folder or as a disc image, and the reasons given when
 * a place is not the CD. Real folders are built under a temporary root, while the mount table is a
 * written file and the contents of images come from a fake opener, so no real disc or mount is
 * needed. Most searches are rows of a table: the places to look, and the one that should be found.
 * The opener also records its calls, which shows what the search left unopened.
 */
#include "common/cd_finder.h"

#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Written as the program names its data files, with a backslash and in lower case, while the test
// folders mostly hold them in upper case: finding them has to bridge both differences.
constexpr std::array<std::string_view, 2> kMarkers = {"levels.csv", "images\\fmain.bmp"};
// The same list twice, so a place that is pointed at and one found by searching must meet the same
// demand.
constexpr common::CdMarks kEveryMarker{kMarkers, kMarkers};

class CdFinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array, not a pointer to a literal, because mkdtemp writes the name it chose over the
        // X's.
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
        // Does nothing when the folder is already there, so tests may ask for it repeatedly.
        fs::create_directories(root / "empty");
        return root / "empty";
    }
    // Where the search looks, and the CD it should find there (none: empty).
    struct SearchCase {
        // Filled in the order current folder, folder given as an option, remembered folder, media
        // roots and, in the image tests, the download folder.
        common::CdSearch search;
        fs::path expected;
    };
    fs::path root;
};

TEST_F(CdFinderTest, TriesThePlacesInOrder) {
    const fs::path current = makeCd(root / "current"), option = makeCd(root / "option"),
                   remembered = makeCd(root / "remembered"), media = makeCd(root / "media" / "DISC");
    const fs::path empty = emptyFolder();
    // Every folder but the empty one holds a whole CD, so a result shows which place came first.
    // Going down the rows, the earlier places are emptied, left out or missing until only the
    // media roots remain, and the last row finds nothing.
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
    // The link offers the same damaged folder to the media search, so one copy is tested in both
    // roles.
    fs::create_symlink(damaged, root / "media" / "DISC");
    const fs::path empty = emptyFolder();
    // The current folder and the option count as pointed at and accept the damaged copy; the
    // remembered folder and the media roots do not.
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
    // Both names now exist, but one is a folder, which must not count as the picture.
    fs::create_directories(root / "half" / "images" / "fmain.bmp");
    EXPECT_FALSE(common::holdsDataFiles(root / "half", kMarkers)) << "a folder named like the picture";
    EXPECT_TRUE(common::holdsDataFiles(makeCd(root / "whole"), kMarkers));
}

TEST_F(CdFinderTest, MediaRootsAreTheListedOnesWhenSet) {
    // The empty entry between the two colons is dropped. Without a list the usual places are used,
    // and the per-user ones are left out when there is no user name.
    EXPECT_EQ(common::mediaRootsFor("/a:/b/c::/d", "ann"), (std::vector<fs::path>{"/a", "/b/c", "/d"}));
    EXPECT_EQ(common::mediaRootsFor(std::nullopt, "ann"),
              (std::vector<fs::path>{"/media/ann", "/run/media/ann", "/media", "/mnt", "/cdrom"}));
    EXPECT_EQ(common::mediaRootsFor(std::nullopt, ""), (std::vector<fs::path>{"/media", "/mnt", "/cdrom"}));
}

// A media root's sub-folders on a network file system or an automount point not yet mounted
// are never looked at (a dead server would hold the search for ever); what the user named
// is looked at wherever it lies. The mount table is a fake: every folder holds a CD, so the
// one found tells which were passed over.
TEST_F(CdFinderTest, PassesOverMediaOnAServer) {
    // The leading letters settle which folder is found: the expected one is the first in this
    // order that is not passed over.
    for (const char* name : {"A nfs", "B autofs", "C link", "D automounted", "E stick"})
        makeCd(root / "media" / name);
    makeCd(root / "net" / "share");
    fs::remove_all(root / "media" / "C link");
    // The link lies in the media root but leads to a folder under "net", so it has to be judged by
    // where it leads.
    fs::create_directory_symlink("../net/share", root / "media" / "C link");
    const std::string media = (root / "media").string();
    // Makes one line in the form of Linux's mountinfo, which writes a space in a path as \040: "A
    // nfs" becomes "A\040nfs". Left as it is, the space would split the path into two fields.
    auto line = [](const std::string& point, const std::string& type) {
        std::string escaped;
        for (char c : point)
            escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
        return "7 1 0:7 / " + escaped + " rw shared:7 - " + type + " src rw\n";
    };
    // Rules out A to D: A, B and D by their own mounts, C by the mount above its target. E has no
    // line of its own and so falls under the root's ext4.
    const std::string servers =
        line("/", "ext4") + line(media + "/A nfs", "nfs4") + line(media + "/B autofs", "autofs") +
        line((root / "net").string(), "fuse.sshfs") + line(media + "/D automounted", "autofs");
    // A later line for the same mount point overrides an earlier one. In the second row D becomes
    // a local disk and is found, with A to C still passed over; in the last row the same happens
    // to A, which then comes first.
    const struct {
        std::string table;
        fs::path expected;
    } cases[] = {
        {"", root / "media" / "A nfs"}, // no table: every place is looked at, as before
        {servers + line(media + "/D automounted", "ext4"), root / "media" / "D automounted"},
        {servers, root / "media" / "E stick"},
        {servers + line(media + "/A nfs", "fuseblk"), root / "media" / "A nfs"}, // mounted over it
    };
    const fs::path table = root / "mountinfo";
    for (const auto& c : cases) {
        std::ofstream(table, std::ios::trunc) << c.table;
        common::CdSearch search{emptyFolder(), {}, {}, {root / "media"}};
        // For the row without a table the path leads to a file that does not exist.
        search.mountInfo = c.table.empty() ? root / "none" : table;
        EXPECT_EQ(common::findCdFolder(search, kEveryMarker), c.expected) << c.table;
        EXPECT_EQ(common::findCd(search, kEveryMarker), c.expected) << c.table;
    }
    std::ofstream(table, std::ios::trunc) << servers;
    // The table still marks both places as being on a server, and E would be found in the media
    // root, yet the named place must win.
    for (const fs::path& named : {root / "media" / "A nfs", root / "net" / "share"}) {
        common::CdSearch search{emptyFolder(), named, {}, {root / "media"}};
        search.mountInfo = table;
        EXPECT_EQ(common::findCd(search, kEveryMarker), named);
        // Assigning a whole new search also resets mountInfo, so the table has to be set again.
        search = {emptyFolder(), {}, named, {}};
        search.mountInfo = table;
        EXPECT_EQ(common::findCd(search, kEveryMarker), named);
    }
}

// Disc images stand in as empty files; what each holds is given by name to a fake
// opener, which records what it was asked to open.
class CdImageFinderTest : public CdFinderTest {
  protected:
    using Files = std::map<std::string, std::string>;
    const Files wholeCd{{"LEVELS.CSV", "Title\r\n"}, {"IMAGES/FMAIN.BMP", "BM"}};
    const Files catalogueOnly{{"levels.csv", "Title\r\n"}};
    std::map<std::string, Files> contents; // by file name; others cannot be opened
    std::vector<fs::path> opened;

    // Contents are kept under the bare file name, so images of the same name in different folders
    // share them, as the two called grimvale.iso do below.
    fs::path image(const fs::path& file, const Files& files) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "";
        contents[file.filename().string()] = files;
        return file;
    }
    common::MediumOpener opener() {
        return [this](const fs::path& path) -> std::unique_ptr<common::medium::Medium> {
            // Noted before the lookup, so that a failed attempt is recorded too.
            opened.push_back(path);
            const auto it = contents.find(path.filename().string());
            if (it == contents.end())
                throw common::medium::MediumError(path.string() + ": not a disc image it can read");
            return std::make_unique<testsupport::MemoryMedium>(it->second, path);
        };
    }
};

TEST_F(CdImageFinderTest, FindsImagesWhereItLooks) {
    const fs::path empty = emptyFolder();
    const fs::path optionImage = image(root / "option.iso", wholeCd);
    const fs::path rememberedImage = image(root / "remembered.cue", wholeCd);
    const fs::path mounted = image(root / "media" / "usb" / "grimvale.iso", wholeCd);
    const fs::path inRoot = image(root / "cdrom" / "grimvale.nrg", wholeCd);
    const fs::path downloaded = image(root / "Downloads" / "Grimvale.ISO", wholeCd);
    // Lies two levels below "deep" and one below "sub", so it is out of reach both when "deep" is
    // a media root and when "sub" is the download folder.
    image(root / "deep" / "sub" / "more" / "grimvale.iso", wholeCd);
    const fs::path lone = image(root / "lone" / "disc.iso", catalogueOnly);
    // The images differ in extension, and one has it in upper case. The lone catalogue is given as
    // an option, as the remembered place, in a media root and in the download folder, and only the
    // first accepts it.
    const SearchCase cases[] = {
        {{empty, optionImage, {}, {}}, optionImage},
        {{empty, {}, rememberedImage, {}}, rememberedImage},
        {{empty, {}, {}, {root / "media"}}, mounted},
        {{empty, {}, {}, {root / "cdrom"}}, inRoot},
        {{empty, {}, {}, {}, root / "Downloads"}, downloaded},
        // Nothing deeper than a root's sub-folders, nothing below the download folder.
        {{empty, {}, {}, {root / "deep"}}, {}},
        {{empty, {}, {}, {}, root / "deep" / "sub"}, {}},
        // A lone catalogue is the CD only when pointed at.
        {{empty, lone, {}, {}}, lone},
        {{empty, {}, lone, {root / "lone"}}, {}},
        {{empty, {}, {}, {}, root / "lone"}, {}},
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(common::findCd(c.search, common::kGrimvaleCd, opener()), c.expected) << c.expected;
}

TEST_F(CdImageFinderTest, AFolderComesBeforeTheImagesInItAndAnUnreadableImageIsPassedOver) {
    const fs::path folder = makeCd(root / "media" / "copy");
    image(folder / "a.iso", wholeCd);
    EXPECT_EQ(common::findCd({emptyFolder(), {}, {}, {root / "media"}}, common::kGrimvaleCd, opener()),
              folder);
    EXPECT_TRUE(opened.empty()) << "found in the folder, no image is opened";

    image(root / "dl" / "a-broken.iso", {});
    // Without an entry the file still exists, but the opener throws for it; the search has to go
    // on to the next image.
    contents.erase("a-broken.iso");
    fs::create_directories(root / "dl" / "b-folder.iso"); // a folder named like an image
    const fs::path good = image(root / "dl" / "c.iso", wholeCd);
    EXPECT_EQ(common::findCd({emptyFolder(), {}, {}, {}, root / "dl"}, common::kGrimvaleCd, opener()), good);
    // The folder named like an image is missing from the record, so it was never handed to the
    // opener.
    EXPECT_EQ(opened, (std::vector<fs::path>{root / "dl" / "a-broken.iso", good}));
}

// A raw file is read through the sheet that names it; one no sheet names is tried itself.
TEST_F(CdImageFinderTest, ARawFileClaimedByASheetIsNotOpenedByItself) {
    const fs::path dl = root / "dl";
    // The sheets hold only a catalogue while the raw files hold a whole CD: if a raw file were
    // opened by itself, the search would find it, so an empty result shows that neither was.
    image(dl / "game.cue", catalogueOnly);
    fs::create_directories(dl);
    std::ofstream(dl / "game.cue") << "REM made by hand\r\nFILE \"GAME.BIN\" BINARY\r\n  TRACK 01 "
                                      "MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
    image(dl / "game.bin", wholeCd);
    image(dl / "clone.ccd", catalogueOnly);
    image(dl / "clone.img", wholeCd);
    EXPECT_EQ(common::findCd({emptyFolder(), {}, {}, {}, dl}, common::kGrimvaleCd, opener()), fs::path());
    // The .ccd sheet is an empty file here, so clone.img can be claimed only through the name they
    // share.
    EXPECT_EQ(opened, (std::vector<fs::path>{dl / "clone.ccd", dl / "game.cue"}));

    opened.clear();
    // No sheet names this file or shares its name, so it is opened and found.
    const fs::path loose = image(dl / "loose.bin", wholeCd);
    EXPECT_EQ(common::findCd({emptyFolder(), {}, {}, {}, dl}, common::kGrimvaleCd, opener()), loose);
}

TEST_F(CdImageFinderTest, NamesWhyAPlaceIsNotTheCd) {
    const fs::path lone = image(root / "lone.iso", catalogueOnly);
    const fs::path whole = image(root / "whole.iso", wholeCd);
    const fs::path unreadable = image(root / "unreadable.iso", {});
    contents.erase("unreadable.iso");
    const struct {
        fs::path place;
        std::string why;
    } cases[] = {
        {whole, ""},
        {lone, "no images\\fmain.bmp in it"},
        {unreadable, unreadable.string() + ": not a disc image it can read"},
        {root / "missing.iso", "no such folder"},
        {makeCd(root / "folder"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::whyNotCd(c.place, kMarkers, opener()), c.why) << c.place;
}

TEST(CdMarksOnAMedium, NeedEveryMarkerAsAFileWhateverItsCase) {
    using Files = std::map<std::string, std::string>;
    const testsupport::MemoryMedium whole(Files{{"Levels.csv", "x"}, {"IMAGES/FMain.bmp", "BM"}});
    // A path that goes on below fmain.bmp makes that name a folder on the medium.
    const testsupport::MemoryMedium folderLikeThePicture(
        Files{{"levels.csv", "x"}, {"images/fmain.bmp/x", ""}});
    const testsupport::MemoryMedium half(Files{{"levels.csv", "x"}});
    EXPECT_TRUE(common::holdsDataFiles(whole, kMarkers));
    EXPECT_FALSE(common::holdsDataFiles(folderLikeThePicture, kMarkers));
    EXPECT_FALSE(common::holdsDataFiles(half, kMarkers));
}

} // namespace
