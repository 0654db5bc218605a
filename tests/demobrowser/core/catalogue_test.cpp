#include "demobrowser/core/catalogue.h"

#include "tests/demobrowser/fixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace demobrowser::core;
using demobrowser::test::TempDir;
using demobrowser::test::writeFile;

std::vector<std::string> names(const std::vector<DemoFolder>& folders) {
    std::vector<std::string> out;
    for (const auto& f : folders)
        out.push_back(f.name);
    return out;
}

// The order the file system lists the demo folders in, which the catalogue keeps.
std::vector<std::string> listingOrder(const fs::path& root, const std::vector<std::string>& demos) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root)) {
        const std::string n = e.path().filename().string();
        if (std::find(demos.begin(), demos.end(), n) != demos.end())
            out.push_back(n);
    }
    return out;
}

TEST(ScanDemoFolders, FindsOnlyFoldersWithTheirDescriptionFile) {
    TempDir dir;
    const fs::path& r = dir.path();
    writeFile(r / "alpha" / "alpha.ini", "[setup]\n");
    writeFile(r / "Beta" / "BETA.INI", "[setup]\n");       // found without regard to case
    writeFile(r / ".hidden" / ".hidden.ini", "[setup]\n"); // dot folders never
    writeFile(r / "gamma" / "other.ini", "[setup]\n");     // named otherwise: not a demo
    writeFile(r / "delta" / "readme.txt", "");             // no description file
    writeFile(r / "epsilon", "[setup]\n");                 // a file named like a demo
    writeFile(r / "zeta.ini", "[setup]\n");
    fs::create_directories(r / "eta" / "eta.ini"); // a folder, not a file

    const auto found = scanDemoFolders(r);
    std::vector<std::string> got = names(found);
    EXPECT_EQ(got, listingOrder(r, {"alpha", "Beta"}));
    for (const auto& f : found) {
        if (f.name == "Beta") {
            EXPECT_EQ(f.iniName, "BETA.INI");
        }
    }
}

TEST(ScanDemoFolders, KeepsTheListingOrderUnsorted) {
    TempDir dir;
    std::vector<std::string> demos;
    for (const char* n : {"mmm", "Zed", "aaa", "Bee", "qq", "c1", "C2", "x"}) {
        writeFile(dir.path() / n / (std::string(n) + ".ini"), "");
        demos.push_back(n);
    }
    EXPECT_EQ(names(scanDemoFolders(dir.path())), listingOrder(dir.path(), demos));
}

TEST(ScanDemoFolders, MissingFolderIsEmpty) {
    EXPECT_TRUE(scanDemoFolders("/nonexistent/demos").empty());
}

TEST(LoadDemoEntry, ReadsEveryKeyIconAndPicture) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    writeFile(folder / "demo.ini", "[SETUP]\r\nappname=My Demo\r\ndetail=text\\info.txt\r\nicon=Demo.ico\r\n"
                                   "picture=PIC.BMP\r\ninstall=setup.exe /s\r\nrun=\"go.sh\"\r\n");
    demobrowser::test::writeIcon(folder / "demo.ico", QColor(10, 200, 30));
    demobrowser::test::BmpLayout layout;
    layout.table = demobrowser::test::rampTable(256);
    writeFile(folder / "pic.bmp", demobrowser::test::bmpBytes(layout));

    DemoEntry e = loadDemoEntry(folder, "demo.ini");
    EXPECT_EQ(e.name(), "My Demo");
    EXPECT_EQ(e.detail(), "text\\info.txt");
    EXPECT_EQ(e.installCommand(), "setup.exe /s");
    EXPECT_EQ(e.runCommand(), "go.sh");
    EXPECT_EQ(e.folder, folder);
    // Icon and picture are found in the folder without regard to case.
    ASSERT_FALSE(e.icon.isNull());
    EXPECT_EQ(e.icon.size(), QSize(32, 32));
    EXPECT_EQ(QColor(e.icon.pixel(16, 16)), QColor(10, 200, 30));
    EXPECT_TRUE(e.hasPicture());
    EXPECT_EQ(e.picture.palette.size(), 256u);
}

TEST(LoadDemoEntry, WindowsNamesFindFilesNamedInUtf8) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    // "Démo.ico" and "PIÈCE.BMP" as the description file's Windows-1252 bytes.
    writeFile(folder / "demo.ini", "[setup]\nicon=D\xE9mo.ico\npicture=IMAGES\\PI\xC8"
                                   "CE.BMP\n");
    demobrowser::test::writeIcon(folder / "Démo.ico", QColor(200, 10, 30));
    demobrowser::test::BmpLayout layout;
    layout.table = demobrowser::test::rampTable(256);
    writeFile(folder / "images" /
                  "PI\xC8"
                  "CE.bmp",
              "not this one");
    writeFile(folder / "images" / "PIÈCE.bmp", demobrowser::test::bmpBytes(layout));

    DemoEntry e = loadDemoEntry(folder, "demo.ini");
    ASSERT_FALSE(e.icon.isNull());
    EXPECT_EQ(QColor(e.icon.pixel(16, 16)), QColor(200, 10, 30));
    EXPECT_TRUE(e.hasPicture()) << "the UTF-8 name wins over one written in the same bytes";
}

TEST(LoadDemoEntry, AFileNamedInTheSameBytesIsStillFound) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    writeFile(folder / "demo.ini", "[setup]\nicon=d\xE9mo.ico\n");
    // Written under a plain name first: the fixture names files through Qt's UTF-8.
    demobrowser::test::writeIcon(folder / "plain.ico", QColor(10, 10, 200));
    fs::rename(folder / "plain.ico", folder / "D\xE9mo.ico");
    DemoEntry e = loadDemoEntry(folder, "demo.ini");
    ASSERT_FALSE(e.icon.isNull());
    EXPECT_EQ(QColor(e.icon.pixel(16, 16)), QColor(10, 10, 200));
}

TEST(LoadDemoEntry, MissingValuesAndFilesAreAbsent) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    writeFile(folder / "demo.ini", "[other]\nappname=x\n[setup]\nicon=none.ico\npicture=  \nrun=   \n");
    DemoEntry e = loadDemoEntry(folder, "demo.ini");
    EXPECT_FALSE(e.name());
    EXPECT_FALSE(e.detail());
    EXPECT_FALSE(e.installCommand());
    EXPECT_FALSE(e.runCommand());
    EXPECT_TRUE(e.icon.isNull());
    EXPECT_FALSE(e.hasPicture());
}

TEST(LoadDemoEntry, PicturesAndIconsThatAreNoFilesStayEmpty) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    demobrowser::test::makePipe(folder / "pipe.bmp");
    demobrowser::test::makePipe(folder / "pipe.ico");
    const std::string zeroFromHere = demobrowser::test::upToRoot(folder, "/dev/zero");
    struct Named {
        const char* why;
        std::string picture, icon;
    };
    for (const Named& c : {Named{"device", "/dev/zero", "/dev/zero"},
                           Named{"device by a relative name", zeroFromHere, zeroFromHere},
                           Named{"pipe", "pipe.bmp", "PIPE.ICO"}, Named{"folder", ".", "."}}) {
        writeFile(folder / "demo.ini",
                  "[setup]\nappname=Demo\npicture=" + c.picture + "\nicon=" + c.icon + "\nrun=go.sh\n");
        const DemoEntry e = loadDemoEntry(folder, "demo.ini");
        EXPECT_FALSE(e.hasPicture()) << c.why;
        EXPECT_TRUE(e.icon.isNull()) << c.why;
        // The rest of the demo is still there.
        EXPECT_EQ(e.name(), "Demo") << c.why;
        EXPECT_EQ(e.runCommand(), "go.sh") << c.why;
    }
}

TEST(LoadDemoEntry, PictureAndIconOverTheirLimitsStayEmpty) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    writeFile(folder / "demo.ini", "[setup]\npicture=pic.bmp\nicon=demo.ico\n");
    demobrowser::test::BmpLayout layout;
    layout.table = demobrowser::test::rampTable(256);
    writeFile(folder / "pic.bmp", demobrowser::test::bmpBytes(layout));
    demobrowser::test::writeIcon(folder / "demo.ico", QColor(10, 200, 30));

    // Zeros after the data change nothing: at its limit each file still loads.
    fs::resize_file(folder / "pic.bmp", kPictureFileLimit);
    fs::resize_file(folder / "demo.ico", kIconFileLimit);
    DemoEntry e = loadDemoEntry(folder, "demo.ini");
    EXPECT_TRUE(e.hasPicture());
    EXPECT_FALSE(e.icon.isNull());

    fs::resize_file(folder / "pic.bmp", kPictureFileLimit + 1);
    fs::resize_file(folder / "demo.ico", kIconFileLimit + 1);
    e = loadDemoEntry(folder, "demo.ini");
    EXPECT_FALSE(e.hasPicture());
    EXPECT_TRUE(e.icon.isNull());
}

TEST(LoadDemoEntry, LongNameIsCutTo255) {
    TempDir dir;
    writeFile(dir.path() / "d" / "d.ini", "[setup]\nappname=" + std::string(300, 'n') + "\n");
    EXPECT_EQ(loadDemoEntry(dir.path() / "d", "d.ini").name(), std::string(255, 'n'));
}

TEST(BuildCatalogue, EntriesInScanOrderWithTheirOwnData) {
    TempDir dir;
    // Two demos with the same name keep their own folders and commands.
    writeFile(dir.path() / "one" / "one.ini", "[setup]\nappname=Same\nrun=one.sh\n");
    writeFile(dir.path() / "two" / "two.ini", "[setup]\nappname=Same\nrun=two.sh\n");
    std::vector<int> seen;
    auto catalogue = buildCatalogue(dir.path(), [&](const DemoEntry&, int i) { seen.push_back(i); });
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    const auto order = listingOrder(dir.path(), {"one", "two"});
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(catalogue[i].folder, dir.path() / order[i]);
        EXPECT_EQ(catalogue[i].runCommand(), order[i] + ".sh");
    }
}

TEST(BuildCatalogue, LongPathsKeepTheDemo) {
    TempDir dir;
    fs::path deep = dir.path();
    while (deep.string().size() < 300)
        deep /= std::string(60, 'd');
    const std::string name(200, 'n');
    writeFile(deep / name / (name + ".ini"), "[setup]\nappname=Deep\n");
    auto catalogue = buildCatalogue(deep);
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_GT(catalogue[0].folder.string().size(), 255u);
    EXPECT_EQ(catalogue[0].name(), "Deep");
}

} // namespace
