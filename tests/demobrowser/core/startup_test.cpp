/*
 * Checks how the program finds its own folder and then the demos to show. The first tests cover
 * cutting the folder out of the program's path and making it current. The rest build a tree of
 * folders and image files, run openDemoSource over it with different searches, and compare either
 * the place chosen or the message explaining why there are no demos. Images are replaced by
 * in-memory media picked by file name.
 */
#include "demobrowser/core/startup.h"

#include "demobrowser/core/catalogue.h"
#include "tests/demobrowser/fixture.h"
#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using demobrowser::core::programFolder;

TEST(ProgramFolder, IsThePartUpToTheLastSlash) {
    EXPECT_EQ(programFolder("/media/cd/demos/vantrel"), "/media/cd/demos/");
    EXPECT_EQ(programFolder("./vantrel"), "./");
    EXPECT_EQ(programFolder("/vantrel"), "/");
    // Without a slash there is no folder to name, and enterProgramFolder below then stays where it
    // is.
    EXPECT_EQ(programFolder("vantrel"), "");
    EXPECT_EQ(programFolder(""), "");
}

TEST(EnterProgramFolder, MakesItCurrentOrLeavesTheCurrentFolder) {
    demobrowser::test::TempDir dir;
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end, before the temporary folder is removed and other tests run.
    const auto before = std::filesystem::current_path();
    demobrowser::core::enterProgramFolder("vantrel");
    EXPECT_EQ(std::filesystem::current_path(), before);
    demobrowser::core::enterProgramFolder((dir.path() / "missing" / "vantrel").string());
    EXPECT_EQ(std::filesystem::current_path(), before);
    demobrowser::core::enterProgramFolder((dir.path() / "vantrel").string());
    // The system reports the current folder with symbolic links resolved, so the expected path has
    // to be resolved too.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
    std::filesystem::current_path(before);
}

} // namespace

namespace demo_folder {

namespace fs = std::filesystem;
using demobrowser::core::DemoSearch;
using demobrowser::core::DemoSource;

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Opens the images of these tests by their names, as the disc image reader would.
std::unique_ptr<common::medium::Medium> openTestImage(const fs::path& path) {
    // Only the name counts, since the files made by SetUp hold a single byte. A new image needs
    // both a file there and a branch here; any other name, such as bad.iso, throws.
    const std::string name = path.filename().string();
    // The same demo also lies at the root, which shows that the demos folder is preferred when it
    // holds one.
    if (name == "demos-folder.iso")
        return std::make_unique<testsupport::MemoryMedium>(
            std::map<std::string, std::string>{{"Demos/one/one.ini", ""}, {"one/one.ini", ""}}, path);
    // The demos folder here holds no demo, so the search has to fall back to the root. ONE.INI
    // must match the folder name without regard to case.
    if (name == "root.iso")
        return std::make_unique<testsupport::MemoryMedium>(
            std::map<std::string, std::string>{{"one/ONE.INI", ""}, {"demos/readme.txt", ""}}, path);
    if (name == "grimvale.iso")
        return std::make_unique<testsupport::MemoryMedium>(
            std::map<std::string, std::string>{
                {"levels.csv", ""}, {"images/fmain.bmp", ""}, {"demos/four/four.ini", ""}},
            path);
    // A folder counts as a demo only if it holds an .ini file of its own name, which this one
    // lacks.
    if (name == "empty.iso")
        return std::make_unique<testsupport::MemoryMedium>(
            std::map<std::string, std::string>{{"demos/not-a-demo/readme.txt", ""}}, path);
    throw common::medium::MediumError(path.string() + ": not a disc image");
}

// Where a source reads its demos: the folder on disk, or the image and the folder in it.
std::string whereOf(const DemoSource& source) {
    if (auto local = source.medium->localPath(source.folder)) {
        // Normalising can leave a slash at the end, as in "given/." becoming "given/". It is
        // removed so that the text equals the expected path, except for the root itself.
        std::string path = local->lexically_normal().string();
        if (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }
    // An image's own root has an empty folder name, so it reads as "root.iso!" with nothing after
    // the mark.
    return source.medium->origin().string() + "!" + source.folder;
}

class DemoSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        touch(root / "beside" / "one" / "one.ini");
        fs::create_directories(root / "empty" / "not-a-demo");
        touch(root / "given" / "two" / "two.ini");
        // This disc keeps its data one level down, in cd, with the demos beside it; the folder
        // named inside has its demos within the data folder. Both layouts must be found.
        touch(root / "media" / "DISC" / "cd" / "levels.csv");
        touch(root / "media" / "DISC" / "cd" / "images" / "fmain.bmp");
        touch(root / "media" / "DISC" / "DEMOS" / "two" / "two.ini"); // beside the CD's data
        touch(root / "inside" / "levels.csv");
        touch(root / "inside" / "images" / "fmain.bmp");
        touch(root / "inside" / "demos" / "three" / "three.ini");
        for (const char* image : {"demos-folder.iso", "root.iso", "empty.iso", "bad.iso"})
            touch(root / image);
        touch(root / "file");
        touch(root / "downloads" / "grimvale.iso");
        // No image opens under this name, so the search of the download folder must still arrive
        // at grimvale.iso.
        touch(root / "downloads" / "other.iso");
    }
    DemoSource open(const DemoSearch& search) {
        return demobrowser::core::openDemoSource(search, openTestImage);
    }

    // Must stay before root, which is initialised from it.
    demobrowser::test::TempDir dir;
    const fs::path root = dir.path();
};

TEST_F(DemoSourceTest, TakesTheOptionThenBesideThenTheCdsDemos) {
    const fs::path disc = root / "media" / "DISC";
    struct Case {
        DemoSearch search;
        std::string where;
    };
    // In the braces the first path is the folder beside the program, the second the option, the
    // third the given CD folder or image, the fifth the list of mounted discs and the sixth the
    // download folder. A later place is used only if the earlier ones hold no demos: with "beside"
    // filled, the mounted disc is ignored.
    const Case cases[] = {
        {{root / "beside", root / "given", {}, root / "empty", {}}, (root / "given").string()},
        {{root / "beside", {}, {}, root / "empty", {disc}}, (root / "beside").string()},
        {{root / "empty", {}, {}, root / "empty", {disc}}, (disc / "DEMOS").string()},
        {{root / "empty", {}, root / "inside", root / "empty", {}}, (root / "inside" / "demos").string()},
        // An image: its demos folder (any case), else its root.
        {{root / "beside", root / "demos-folder.iso", {}, root, {}},
         (root / "demos-folder.iso").string() + "!Demos"},
        {{root / "beside", root / "root.iso", {}, root, {}}, (root / "root.iso").string() + "!"},
        {{root / "empty", {}, root / "demos-folder.iso", root / "empty", {}},
         (root / "demos-folder.iso").string() + "!Demos"},
        {{root / "beside", {}, root / "root.iso", root / "empty", {}}, (root / "beside").string()},
        // The CD's image found by looking: in the download folder.
        {{root / "empty", {}, {}, root / "empty", {}, root / "downloads"},
         (root / "downloads" / "grimvale.iso").string() + "!demos"},
    };
    for (const Case& c : cases) {
        const DemoSource source = open(c.search);
        EXPECT_EQ(whereOf(source), c.where);
        EXPECT_EQ(source.problem, "") << c.where;
    }
}

TEST_F(DemoSourceTest, SaysWhyItListsNoDemos) {
    struct Case {
        DemoSearch search;
        std::string problem;
    };
    // A place named by the option is final: "beside" holds a demo in these rows, yet a missing,
    // unreadable or empty option gives a message and no fallback.
    const Case cases[] = {
        {{root / "beside", root / "missing", {}, root, {}},
         "cannot open the demos folder " + (root / "missing").string() + ": No such file or directory"},
        {{root / "beside", root / "file", {}, root, {}}, (root / "file").string() + ": not a disc image"},
        {{root / "beside", root / "bad.iso", {}, root, {}},
         (root / "bad.iso").string() + ": not a disc image"},
        {{root / "beside", root / "empty", {}, root, {}},
         "no demos in " + (root / "empty").string() + " (a demo is a folder holding its NAME.ini)"},
        {{root / "beside", root / "empty.iso", {}, root, {}},
         "no demos in " + (root / "empty.iso").string() + " (a demo is a folder holding its NAME.ini)"},
        {{root / "empty", {}, {}, root, {}},
         "no demos found beside the program (" + (root / "empty").string() + ") nor in or beside the CD"},
        {{root / "empty", {}, root / "file-less", root, {}},
         "no demos found beside the program (" + (root / "empty").string() +
             ") nor in or beside the CD folder " + (root / "file-less").string()},
        {{root / "empty", {}, root / "bad.iso", root, {}},
         (root / "bad.iso").string() + ": not a disc image"},
    };
    for (const Case& c : cases) {
        const DemoSource source = open(c.search);
        EXPECT_EQ(source.problem, c.problem);
        // Even with a problem the source carries a medium, so a caller can scan it without a check
        // and gets an empty list. The assertion stops the test before a null medium would be
        // dereferenced.
        ASSERT_TRUE(source.medium);
        EXPECT_TRUE(demobrowser::core::scanDemoFolders(*source.medium, source.folder).empty()) << c.problem;
    }
}

} // namespace demo_folder
