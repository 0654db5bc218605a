/*
 * Tests how the demo list is built from a medium: scanDemoFolders finds folders holding a
 * description file of their own name, loadDemoEntry reads that file with its icon and picture, and
 * buildCatalogue joins the two and reports each entry as it is added. Folders on disk and images
 * in memory go through the same functions. The common thread is tolerance: a missing, oversized,
 * damaged or odd file costs its own field, never the demo.
 */
#include "demobrowser/core/catalogue.h"

#include "common/medium/folder_medium.h"
#include "tests/demobrowser/fixture.h"
#include "tests/support/memory_medium.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace demobrowser::core;
using common::medium::FolderMedium;
using demobrowser::test::TempDir;
using demobrowser::test::writeFile;
using testsupport::MemoryMedium;

std::vector<DemoFolder> scanFolder(const fs::path& root) {
    // The empty path stands for the medium's root.
    return scanDemoFolders(FolderMedium(root), "");
}

// The demo `folder` below `root` on disk, read through a folder medium at `root`.
DemoEntry loadFrom(const fs::path& folder, const std::string& iniName) {
    // The medium starts at the parent, so the entry's folder is the last part of the path alone,
    // while its place is the full path.
    return loadDemoEntry(FolderMedium(folder.parent_path()), folder.filename().string(), iniName);
}

std::vector<std::string> names(const std::vector<DemoFolder>& folders) {
    std::vector<std::string> out;
    for (const auto& f : folders)
        out.push_back(f.name);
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

    const auto found = scanFolder(r);
    // Capitals sort before small letters, so Beta precedes alpha.
    EXPECT_EQ(names(found), (std::vector<std::string>{"Beta", "alpha"}));
    for (const auto& f : found) {
        if (f.name == "Beta") {
            // The name is kept as spelled on disk, not as derived from the folder.
            EXPECT_EQ(f.iniName, "BETA.INI");
        }
    }
}

TEST(ScanDemoFolders, KeepsTheMediumsOrder) {
    TempDir dir;
    // Written in a mixed order, so a scan that followed the order of creation would be caught.
    for (const char* n : {"mmm", "Zed", "aaa", "Bee", "qq", "c1", "C2", "x"})
        writeFile(dir.path() / n / (std::string(n) + ".ini"), "");
    // The order is by byte value: all capitals first, then the small letters, with c1 between aaa
    // and mmm.
    EXPECT_EQ(names(scanFolder(dir.path())),
              (std::vector<std::string>{"Bee", "C2", "Zed", "aaa", "c1", "mmm", "qq", "x"}));
}

TEST(ScanDemoFolders, MissingFolderIsEmpty) {
    EXPECT_TRUE(scanFolder("/nonexistent/demos").empty());
    // Here the path exists but is a file, which must read as an empty folder does.
    EXPECT_TRUE(scanDemoFolders(MemoryMedium(std::map<std::string, std::string>{{"demos/a/a.ini", ""}}),
                                "demos/a/a.ini")
                    .empty());
}

TEST(ScanDemoFolders, ReadsAnImageAsAFolder) {
    const MemoryMedium image(std::map<std::string, std::string>{
        {"DEMOS/alpha/ALPHA.INI", "[setup]\n"},
        {"DEMOS/beta/beta.ini/x", ""}, // a folder named like the description
        {"DEMOS/.hidden/.hidden.ini", ""},
        {"DEMOS/gamma/gamma.ini", ""},
        {"DEMOS/gamma/GAMMA.INI", ""}, // the name as written wins
        {"DEMOS/delta.ini", ""}});
    const auto found = scanDemoFolders(image, "DEMOS");
    // The result leaves out beta, whose description is a folder, .hidden, and delta.ini, which
    // lies loose with no folder around it.
    EXPECT_EQ(names(found), (std::vector<std::string>{"alpha", "gamma"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].iniName, "ALPHA.INI");
    EXPECT_EQ(found[1].iniName, "gamma.ini");
}

TEST(LoadDemoEntry, ReadsEveryKeyIconAndPicture) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    // The section is in capitals, the lines end in CR LF and the run value is quoted, so the
    // checks below also cover case, line ends and the dropping of the quotes.
    writeFile(folder / "demo.ini", "[SETUP]\r\nappname=My Demo\r\ndetail=text\\info.txt\r\nicon=Demo.ico\r\n"
                                   "picture=PIC.BMP\r\ninstall=setup.exe /s\r\nrun=\"go.sh\"\r\n");
    demobrowser::test::writeIcon(folder / "demo.ico", QColor(10, 200, 30));
    demobrowser::test::BmpLayout layout;
    layout.table = demobrowser::test::rampTable(256);
    writeFile(folder / "pic.bmp", demobrowser::test::bmpBytes(layout));

    DemoEntry e = loadFrom(folder, "demo.ini");
    EXPECT_EQ(e.name(), "My Demo");
    // The detail value is handed on as written: its backslash stays and text\info.txt need not
    // exist.
    EXPECT_EQ(e.detail(), "text\\info.txt");
    EXPECT_EQ(e.installCommand(), "setup.exe /s");
    EXPECT_EQ(e.runCommand(), "go.sh");
    EXPECT_EQ(e.folder, "demo");
    EXPECT_EQ(e.place, folder.string());
    // Icon and picture are found in the folder without regard to case.
    ASSERT_FALSE(e.icon.isNull());
    EXPECT_EQ(e.icon.size(), QSize(32, 32));
    // A pixel from the middle shows that the icon was decoded and not merely given the right size.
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
    // A decoy whose name holds the description file's own bytes. Its content is no bitmap, so
    // choosing it would leave the entry without a picture. The literal is split after \xC8 because
    // C and E are hex digits and would be taken into the escape.
    writeFile(folder / "images" /
                  "PI\xC8"
                  "CE.bmp",
              "not this one");
    writeFile(folder / "images" / "PIÈCE.bmp", demobrowser::test::bmpBytes(layout));

    DemoEntry e = loadFrom(folder, "demo.ini");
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
    // The new name holds the single byte E9, which is not valid UTF-8, and a capital D, so the
    // match has to work on raw bytes and still ignore the case.
    fs::rename(folder / "plain.ico", folder / "D\xE9mo.ico");
    DemoEntry e = loadFrom(folder, "demo.ini");
    ASSERT_FALSE(e.icon.isNull());
    EXPECT_EQ(QColor(e.icon.pixel(16, 16)), QColor(10, 10, 200));
}

TEST(LoadDemoEntry, MissingValuesAndFilesAreAbsent) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    // The name stands in a foreign section, the icon names a file that is not there, and picture
    // and run hold only blanks; detail and install are missing altogether. All of them must come
    // out as absent.
    writeFile(folder / "demo.ini", "[other]\nappname=x\n[setup]\nicon=none.ico\npicture=  \nrun=   \n");
    DemoEntry e = loadFrom(folder, "demo.ini");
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
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // loader that simply opened it would hang.
    demobrowser::test::makePipe(folder / "pipe.bmp");
    demobrowser::test::makePipe(folder / "pipe.ico");
    // The same device reached from the demo's folder, so that refusing absolute names alone is not
    // enough to pass.
    const std::string zeroFromHere = demobrowser::test::upToRoot(folder, "/dev/zero");
    struct Named {
        const char* why;
        std::string picture, icon;
    };
    // /dev/zero has no end, so reading it until the end of the file would never finish; "." names
    // the demo's own folder.
    for (const Named& c : {Named{"device", "/dev/zero", "/dev/zero"},
                           Named{"device by a relative name", zeroFromHere, zeroFromHere},
                           Named{"pipe", "pipe.bmp", "PIPE.ICO"}, Named{"folder", ".", "."}}) {
        writeFile(folder / "demo.ini",
                  "[setup]\nappname=Demo\npicture=" + c.picture + "\nicon=" + c.icon + "\nrun=go.sh\n");
        const DemoEntry e = loadFrom(folder, "demo.ini");
        EXPECT_FALSE(e.hasPicture()) << c.why;
        EXPECT_TRUE(e.icon.isNull()) << c.why;
        // The rest of the demo is still there.
        EXPECT_EQ(e.name(), "Demo") << c.why;
        // The run key comes after picture and icon in the file, so this shows that reading went on
        // past them.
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
    // Growing a file this way fills it with zeros, which leaves the image data at its front
    // intact.
    fs::resize_file(folder / "demo.ico", kIconFileLimit);
    DemoEntry e = loadFrom(folder, "demo.ini");
    EXPECT_TRUE(e.hasPicture());
    EXPECT_FALSE(e.icon.isNull());

    // The content is still good and only one byte has been added, so the size alone can be the
    // reason for leaving both out.
    fs::resize_file(folder / "pic.bmp", kPictureFileLimit + 1);
    fs::resize_file(folder / "demo.ico", kIconFileLimit + 1);
    e = loadFrom(folder, "demo.ini");
    EXPECT_FALSE(e.hasPicture());
    EXPECT_TRUE(e.icon.isNull());
}

TEST(LoadDemoEntry, LongNameIsCutTo255) {
    TempDir dir;
    // Of the 300 letters the first 255 are kept; the name is shortened, not refused.
    writeFile(dir.path() / "d" / "d.ini", "[setup]\nappname=" + std::string(300, 'n') + "\n");
    EXPECT_EQ(loadFrom(dir.path() / "d", "d.ini").name(), std::string(255, 'n'));
}

TEST(BuildCatalogue, EntriesInScanOrderWithTheirOwnData) {
    TempDir dir;
    // Two demos with the same name keep their own folders and commands.
    writeFile(dir.path() / "one" / "one.ini", "[setup]\nappname=Same\nrun=one.sh\n");
    writeFile(dir.path() / "two" / "two.ini", "[setup]\nappname=Same\nrun=two.sh\n");
    // Collects the index passed with each entry, which must count up from 0 in the order of the
    // catalogue.
    std::vector<int> seen;
    auto catalogue =
        buildCatalogue(FolderMedium(dir.path()), "", [&](const DemoEntry&, int i) { seen.push_back(i); });
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    for (const std::string name : {"one", "two"}) {
        // The scan order puts one before two, so the position tells which demo to expect even
        // though both show the name Same.
        const auto& entry = catalogue[name == "one" ? 0 : 1];
        EXPECT_EQ(entry.folder, name);
        EXPECT_EQ(entry.runCommand(), name + ".sh");
    }
}

TEST(BuildCatalogue, LongPathsKeepTheDemo) {
    TempDir dir;
    fs::path deep = dir.path();
    // The path grows in parts of 60 characters because file systems commonly limit a single name
    // to 255 bytes; only the sum may pass that length.
    while (deep.string().size() < 300)
        deep /= std::string(60, 'd');
    // With .ini added this makes 204 characters, still allowed as one name.
    const std::string name(200, 'n');
    writeFile(deep / name / (name + ".ini"), "[setup]\nappname=Deep\n");
    auto catalogue = buildCatalogue(FolderMedium(dir.path()), fs::relative(deep, dir.path()).string());
    ASSERT_EQ(catalogue.size(), 1u);
    // The folder is counted from the medium's root, so the temporary folder's own length does not
    // help it past 255.
    EXPECT_GT(catalogue[0].folder.size(), 255u);
    EXPECT_EQ(catalogue[0].name(), "Deep");
}

TEST(BuildCatalogue, ReadsDescriptionsIconsAndPicturesFromAnImage) {
    demobrowser::test::BmpLayout layout;
    layout.table = demobrowser::test::rampTable(256);
    const std::string bmp = demobrowser::test::bmpBytes(layout);
    QByteArray ico;
    {
        // The inner block closes the buffer before its bytes are copied into the image below.
        QBuffer buffer(&ico);
        buffer.open(QIODevice::WriteOnly);
        // Made at 48 pixels, the icon must come out at 32, so the size check further down also
        // proves the scaling.
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        image.save(&buffer, "ICO");
    }
    // Names are resolved from the demo's folder: from demos/marsh one step up reaches
    // demos/shared, while from demos/climb the third step would leave the root. The folder shared
    // has no description and is no demo itself.
    MemoryMedium image(std::map<std::string, std::string>{
        {"demos/marsh/MARSH.INI", "[setup]\r\nappname=Marsh\r\nicon=Art\\Marsh.ico\r\npicture=..\\shared\\"
                                  "PIC.BMP\r\nrun=go.sh\r\n"},
        {"demos/marsh/art/marsh.ico", ico.toStdString()},
        {"demos/shared/pic.bmp", bmp},
        {"demos/broken/broken.ini", "[setup]\nappname=Broken\npicture=pic.bmp\nicon=i.ico\nrun=x.sh\n"},
        {"demos/broken/pic.bmp", bmp},
        {"demos/broken/i.ico", ico.toStdString()},
        {"demos/climb/climb.ini", "[setup]\nappname=Climb\npicture=..\\..\\..\\demos\\shared\\pic.bmp\n"},
        {"demos/unread/unread.ini", "[setup]\nappname=Unread\n"},
    });
    // The bytes of these files are valid, so only the failing read can keep the picture and the
    // icon out.
    image.damaged = {"demos/broken/pic.bmp", "demos/broken/i.ico", "demos/unread/unread.ini"};
    std::vector<std::string> added;
    const auto catalogue =
        buildCatalogue(image, "demos", [&](const DemoEntry& e, int) { added.push_back(e.folder); });
    // The unreadable description still counts as a demo, because the scan looks at names and does
    // not read the file.
    EXPECT_EQ(added,
              (std::vector<std::string>{"demos/broken", "demos/climb", "demos/marsh", "demos/unread"}));
    ASSERT_EQ(catalogue.size(), 4u);
    const DemoEntry& marsh = catalogue[2];
    EXPECT_EQ(marsh.name(), "Marsh");
    // An image's demo is shown as the image's name, a colon and the folder inside it, as there is
    // no path on disk to show.
    EXPECT_EQ(marsh.place, "memory.iso:demos/marsh");
    EXPECT_EQ(marsh.runCommand(), "go.sh");
    ASSERT_FALSE(marsh.icon.isNull());
    EXPECT_EQ(marsh.icon.size(), QSize(32, 32));
    EXPECT_EQ(QColor(marsh.icon.pixel(16, 16)), QColor(10, 200, 30));
    EXPECT_TRUE(marsh.hasPicture()) << "a name may climb to a sibling folder of the medium";
    EXPECT_EQ(marsh.picture.palette.size(), 256u);
    // A damaged file leaves its picture or icon out, nothing else.
    const DemoEntry& broken = catalogue[0];
    EXPECT_EQ(broken.name(), "Broken");
    EXPECT_EQ(broken.runCommand(), "x.sh");
    EXPECT_FALSE(broken.hasPicture());
    EXPECT_TRUE(broken.icon.isNull());
    EXPECT_FALSE(catalogue[1].hasPicture()) << "a name never climbs above the medium's root";
    EXPECT_FALSE(catalogue[3].name()) << "an unreadable description reads as empty";
}

} // namespace
