#include "demobrowser/core/startup.h"

#include "tests/demobrowser/fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using demobrowser::core::programFolder;

TEST(ProgramFolder, IsThePartUpToTheLastSlash) {
    EXPECT_EQ(programFolder("/media/cd/demos/vantrel"), "/media/cd/demos/");
    EXPECT_EQ(programFolder("./vantrel"), "./");
    EXPECT_EQ(programFolder("/vantrel"), "/");
    EXPECT_EQ(programFolder("vantrel"), "");
    EXPECT_EQ(programFolder(""), "");
}

TEST(EnterProgramFolder, MakesItCurrentOrLeavesTheCurrentFolder) {
    demobrowser::test::TempDir dir;
    const auto before = std::filesystem::current_path();
    demobrowser::core::enterProgramFolder("vantrel");
    EXPECT_EQ(std::filesystem::current_path(), before);
    demobrowser::core::enterProgramFolder((dir.path() / "missing" / "vantrel").string());
    EXPECT_EQ(std::filesystem::current_path(), before);
    demobrowser::core::enterProgramFolder((dir.path() / "vantrel").string());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
    std::filesystem::current_path(before);
}

} // namespace

namespace demo_folder {

namespace fs = std::filesystem;

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(FindDemoFolder, TakesTheOptionThenBesideThenTheCdsDemos) {
    demobrowser::test::TempDir dir;
    const fs::path root = dir.path();
    touch(root / "beside" / "one" / "one.ini");
    fs::create_directories(root / "empty");
    touch(root / "media" / "DISC" / "cd" / "levels.csv");
    touch(root / "media" / "DISC" / "cd" / "images" / "fmain.bmp");
    touch(root / "media" / "DISC" / "DEMOS" / "two" / "two.ini"); // beside the CD's data
    touch(root / "inside" / "levels.csv");
    touch(root / "inside" / "images" / "fmain.bmp");
    touch(root / "inside" / "demos" / "three" / "three.ini");
    using demobrowser::core::DemoSearch;
    struct Case {
        DemoSearch search;
        fs::path expected;
    };
    const Case cases[] = {
        {{root / "beside", root / "given", {}, root / "empty", {}}, root / "given"},
        {{root / "beside", {}, {}, root / "empty", {root / "media" / "DISC"}}, root / "beside"},
        {{root / "empty", {}, {}, root / "empty", {root / "media" / "DISC"}},
         root / "media" / "DISC" / "DEMOS"},
        {{root / "empty", {}, root / "inside", root / "empty", {}}, root / "inside" / "demos"},
        {{root / "empty", {}, {}, root / "empty", {}}, root / "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(demobrowser::core::findDemoFolder(c.search), c.expected) << c.expected;
}

TEST(DemoFolderProblem, SaysWhyTheChosenFolderListsNoDemos) {
    demobrowser::test::TempDir dir;
    const fs::path root = dir.path();
    touch(root / "beside" / "one" / "one.ini");
    fs::create_directories(root / "empty" / "not-a-demo");
    touch(root / "file");
    using demobrowser::core::DemoSearch;
    struct Case {
        DemoSearch search;
        fs::path chosen;
        std::string problem;
    };
    const Case cases[] = {
        {{root / "beside", {}, {}, root, {}}, root / "beside", ""},
        {{root / "empty", root / "beside", {}, root, {}}, root / "beside", ""},
        {{root / "beside", root / "missing", {}, root, {}},
         root / "missing",
         "cannot open the demos folder " + (root / "missing").string() + ": No such file or directory"},
        {{root / "beside", root / "file", {}, root, {}},
         root / "file",
         "the demos folder " + (root / "file").string() + " is not a folder"},
        {{root / "beside", root / "empty", {}, root, {}},
         root / "empty",
         "no demos in " + (root / "empty").string() + " (a demo is a folder holding its NAME.ini)"},
        {{root / "empty", {}, {}, root, {}},
         root / "empty",
         "no demos found beside the program (" + (root / "empty").string() + ") nor in or beside the CD"},
        {{root / "empty", {}, root / "beside", root, {}},
         root / "empty",
         "no demos found beside the program (" + (root / "empty").string() +
             ") nor in or beside the CD folder " + (root / "beside").string()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(demobrowser::core::demoFolderProblem(c.search, c.chosen), c.problem) << c.chosen;
}

} // namespace demo_folder
