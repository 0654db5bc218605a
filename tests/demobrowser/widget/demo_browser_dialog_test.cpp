/*
 * Drives the real demo dialog with simulated keys and clicks and checks what it shows and which
 * commands it starts. Each test writes or supplies demos, opens the dialog over a folder or an
 * in-memory image, and finds the widgets by their object names. The launcher handed to the dialog
 * only records requests, so the tests read the outcome from that list and no demo program runs.
 */
#include "demobrowser/dialogs/demo_browser_dialog.h"
#include "demobrowser/dialogs/dialog_units.h"
#include "demobrowser/dialogs/look.h"

#include "common/medium/folder_medium.h"
#include "tests/demobrowser/fixture.h"
#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace fs = std::filesystem;
using namespace demobrowser;
using demobrowser::test::writeFile;

// Four lines of 300 letters, 1208 bytes with the line ends, so the text is well beyond the 255
// characters allowed for a profile value.
std::string longText() {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += std::string(300, char('a' + i)) + "\r\n";
    return text;
}

// Three demos: "full" (8-bit picture, both commands, a long text), "runonly" (no
// install, no picture, a Windows-1252 name) and "norun" (24-bit picture, no run).
void writeDemos(const fs::path& root) {
    test::BmpLayout eight;
    // The layout's default depth is 8 bits, which takes a table of 256 colours. The 24-bit picture
    // below has no table.
    eight.table = test::rampTable(256);
    test::BmpLayout trueColour;
    trueColour.bitCount = 24;
    // The install value ends in a quote but does not begin with one, so the quotes survive the
    // reading and keep "a b" together as one argument.
    writeFile(root / "full" / "full.ini", "[setup]\nappname=Full\ndetail=full.txt\npicture=p.bmp\n"
                                          "install=install.sh \"a b\"\nrun=run.sh\n");
    writeFile(root / "full" / "full.txt", longText());
    writeFile(root / "full" / "p.bmp", test::bmpBytes(eight));
    writeFile(root / "runonly" / "runonly.ini", "[setup]\nappname=Caf\xE9\ndetail=r.txt\nrun=go.sh\n");
    writeFile(root / "runonly" / "r.txt", "Run only\n");
    writeFile(root / "norun" / "norun.ini", "[setup]\nappname=No Run\npicture=t.bmp\ninstall=setup.sh\n");
    writeFile(root / "norun" / "t.bmp", test::bmpBytes(trueColour));
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { writeDemos(dir.path()); }

    std::unique_ptr<dialogs::DemoBrowserDialog> open(const fs::path& root) {
        // The fixture owns the medium, so it outlives the dialog held by the test. Calling this
        // again replaces it, so an earlier dialog must be gone by then.
        folder = std::make_unique<common::medium::FolderMedium>(root);
        return open(*folder, "");
    }
    std::unique_ptr<dialogs::DemoBrowserDialog> open(const common::medium::Medium& medium,
                                                     const std::string& root) {
        // The cache folder receives the copies of demos that come from an image. The callback
        // reports success each time, so the dialog behaves as if the program had started.
        auto dialog = std::make_unique<dialogs::DemoBrowserDialog>(medium, root, cache.path(),
                                                                   [this](const common::LaunchRequest& r) {
                                                                       started.push_back(r);
                                                                       return common::LaunchResult{true, {}};
                                                                   });
        dialog->initialise();
        dialog->show();
        // Key presses and the focus check need an active window, and the wait below makes sure
        // that it is on the screen first.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    template <typename T> static T* child(QWidget* dialog, const char* name) {
        // The lookup needs both the object name and the right widget type. ASSERT cannot be used
        // in a function that returns a value, so a miss is reported by name and null is returned.
        T* found = dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Rows and catalogue entries share their index, which the test of the list's order confirms.
    // Going by folder name keeps the tests free of assumptions about how the demos are sorted.
    int rowOf(const dialogs::DemoBrowserDialog& d, const std::string& folder) {
        for (size_t i = 0; i < d.catalogue().size(); ++i)
            if (fs::path(d.catalogue()[i].folder).filename() == folder)
                return int(i);
        return -1;
    }

    test::TempDir dir;
    test::TempDir cache;
    std::unique_ptr<common::medium::FolderMedium> folder;
    // Holds the requests in the order they were made.
    std::vector<common::LaunchRequest> started;
};

TEST_F(DialogTest, ADemoFromAnImageIsShownAndStartsFromItsCopy) {
    // The description asks for ABOUT.TXT while the image holds about.txt, so the name has to be
    // matched without regard to case.
    const testsupport::MemoryMedium image(
        std::map<std::string, std::string>{
            {"Demos/marsh/marsh.ini", "[setup]\nappname=Marsh\ndetail=ABOUT.TXT\ninstall=setup.sh /q\n"},
            {"Demos/marsh/about.txt", "Wet levels\r\n"},
            {"Demos/marsh/setup.sh", "#!/bin/sh\n"}},
        dir.path() / "disc.iso");
    auto d = open(image, "Demos");
    auto* list = child<QListWidget>(d.get(), "demoList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Marsh");
    EXPECT_EQ(child<QPlainTextEdit>(d.get(), "detail")->toPlainText(), "Wet levels\n");
    QTest::keyClick(list, Qt::Key_Return);
    // Stops here if nothing was started, because the next line reads the first request.
    ASSERT_EQ(started.size(), 1u);
    const fs::path copy = started[0].workingFolder;
    // A program cannot be started from inside the image, so the demo is first copied to the cache.
    // The added slash rules out a neighbouring folder whose name merely begins like the cache's.
    EXPECT_TRUE(copy.string().starts_with(cache.path().string() + "/")) << copy;
    EXPECT_EQ(started[0].program, copy / "setup.sh");
    EXPECT_EQ(test::readFile(copy / "setup.sh"), "#!/bin/sh\n");
}

TEST_F(DialogTest, ListsTheCatalogueInOrderWithTheFirstDemoShown) {
    auto d = open(dir.path());
    auto* list = child<QListWidget>(d.get(), "demoList");
    ASSERT_EQ(list->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->item(i)->text().toStdString(),
                  QString::fromLatin1(d->catalogue()[size_t(i)].displayName.c_str()).toStdString());
    // Byte E9 in the description file is shown as the letter é, so names are not read as UTF-8.
    EXPECT_EQ(list->item(rowOf(*d, "runonly"))->text(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(d->windowTitle(), "Corvantis Demos");
}

TEST_F(DialogTest, ArrowKeysShowEachDemoInTurn) {
    auto d = open(dir.path());
    auto* list = child<QListWidget>(d.get(), "demoList");
    auto* detail = child<QPlainTextEdit>(d.get(), "detail");
    auto* picture = child<QLabel>(d.get(), "picture");
    auto* install = child<QPushButton>(d.get(), "install");
    auto* run = child<QPushButton>(d.get(), "run");

    // Null until a picture has been shown, which is also the expected palette if the demo without
    // a picture comes first.
    const core::Palette* lastPalette = nullptr;
    for (int row = 0; row < 3; ++row) {
        // The first row is already selected on opening, so only the later ones need a key press.
        if (row > 0)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentRow(), row);
        const core::DemoEntry& e = d->catalogue()[size_t(row)];
        const std::string name = e.folder;
        // A button is enabled exactly when the demo has that command: "runonly" lacks install and
        // "norun" lacks run.
        EXPECT_EQ(install->isEnabled(), name != "runonly") << name;
        EXPECT_EQ(run->isEnabled(), name != "norun") << name;
        EXPECT_EQ(picture->pixmap().isNull(), name == "runonly") << name;
        if (name == "full") {
            QString expected = QString::fromStdString(longText());
            expected.replace("\r\n", "\n");
            EXPECT_EQ(detail->toPlainText(), expected);
        }
        if (name == "runonly") {
            EXPECT_EQ(detail->toPlainText(), "Run only\n");
            // No picture: the palette of the earlier picture stays current.
            EXPECT_EQ(d->currentPalette(), lastPalette);
        } else {
            // Addresses are compared, since the dialog points into its own catalogue. This holds
            // for the 24-bit picture too, whose palette is empty but still becomes current.
            EXPECT_EQ(d->currentPalette(), &e.picture.palette);
            lastPalette = d->currentPalette();
        }
    }
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(DialogTest, CtrlClickOrCtrlSpaceKeepsTheSelectedDemoSelected) {
    auto d = open(dir.path());
    auto* list = child<QListWidget>(d.get(), "demoList");
    list->setCurrentRow(1);
    QListWidgetItem* item = list->item(1);
    // In a plain Qt list with single selection, Ctrl+click on the selected row would deselect it
    // and leave the buttons with no demo. The click position is relative to the viewport, as
    // visualItemRect gives it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(item).center());
    EXPECT_TRUE(item->isSelected());
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(item->isSelected());
    ASSERT_EQ(list->selectedItems().size(), 1);
    // Ctrl+click on another row moves the selection as a plain click does.
    QListWidgetItem* other = list->item(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(other).center());
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{other});
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(DialogTest, EnterActsAsInstallAndButtonsStartTheirCommands) {
    auto d = open(dir.path());
    auto* list = child<QListWidget>(d.get(), "demoList");
    // Needs the demo that has both commands, so that Enter can be seen to choose install over run.
    list->setCurrentRow(rowOf(*d, "full"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program.filename(), "install.sh");
    EXPECT_EQ(started[0].arguments, std::vector<std::string>{"a b"});
    EXPECT_EQ(started[0].workingFolder, dir.path() / "full");

    // Twice pressed, twice started.
    QTest::mouseClick(child<QPushButton>(d.get(), "run"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(d.get(), "run"), Qt::LeftButton);
    ASSERT_EQ(started.size(), 3u);
    // Entry 0 is the install from the Enter key; entries 1 and 2 are the two presses of the run
    // button.
    EXPECT_EQ(started[2].program.filename(), "run.sh");
    // A double click on a row starts nothing.
    QListWidgetItem* item = list->item(rowOf(*d, "norun"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    EXPECT_EQ(started.size(), 3u);
    // The double click still selects the row, as its first click does.
    EXPECT_EQ(list->currentRow(), rowOf(*d, "norun"));
}

TEST_F(DialogTest, EmptyCatalogueShowsNothingAndActionsDoNothing) {
    test::TempDir empty;
    auto d = open(empty.path());
    auto* list = child<QListWidget>(d.get(), "demoList");
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(child<QPlainTextEdit>(d.get(), "detail")->toPlainText().isEmpty());
    for (const char* name : {"install", "run", "explore"}) {
        auto* b = child<QPushButton>(d.get(), name);
        // With no demo at all the buttons stay enabled, unlike for a demo that lacks a command, so
        // each one is pressed to show that it does nothing.
        EXPECT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(started.empty());
}

TEST_F(DialogTest, LayoutFollowsTheTemplateInDialogUnits) {
    auto d = open(dir.path());
    // The units come from the dialog's own font, so the check holds whatever font the test machine
    // provides.
    const core::DialogUnits u = dialogs::dialogUnitsOf(d->font());
    EXPECT_EQ(d->size(), dialogs::pixelRect(u, 0, 0, 417, 261).size());
    EXPECT_EQ(child<QWidget>(d.get(), "demoList")->geometry(), dialogs::pixelRect(u, 10, 10, 245, 75));
    EXPECT_EQ(child<QWidget>(d.get(), "picture")->geometry(), dialogs::pixelRect(u, 260, 10, 145, 210));
    EXPECT_EQ(child<QWidget>(d.get(), "install")->geometry(), dialogs::pixelRect(u, 55, 240, 85, 15));
}

TEST_F(DialogTest, FitToSmallScreenShrinksListPaneAndButtonsOnly) {
    auto d = open(dir.path());
    const char* shrinking[] = {"demoList", "detail", "install", "run", "explore", "exit"};
    const char* fixed[] = {"picture", "about"};
    std::map<std::string, QRect> before;
    for (const char* n : shrinking)
        before[n] = child<QWidget>(d.get(), n)->geometry();
    for (const char* n : fixed)
        before[n] = child<QWidget>(d.get(), n)->geometry();

    // Large enough: nothing moves.
    d->fitToScreen(QGuiApplication::primaryScreen()->size());
    for (const auto& [n, r] : before)
        EXPECT_EQ(child<QWidget>(d.get(), n.c_str())->geometry(), r) << n;

    // Half as wide: about half the width and place across, the same height and place down.
    const QSize screen(d->frameGeometry().width() / 2, d->frameGeometry().height());
    d->fitToScreen(screen);
    EXPECT_LE(d->frameGeometry().width(), screen.width());
    for (const char* n : shrinking) {
        const QRect r = child<QWidget>(d.get(), n)->geometry();
        // The bounds leave room for rounding and the window frame: a width of 368 must end up
        // between 148 and 184.
        EXPECT_GT(r.width(), before[n].width() * 4 / 10) << n;
        EXPECT_LE(r.width(), before[n].width() / 2) << n;
        EXPECT_LE(r.left(), before[n].left() / 2) << n;
        EXPECT_LE(r.right(), d->width()) << n;
    }
    // The picture and the icon button are not among the controls that are fitted, so they keep
    // both place and size.
    for (const char* n : fixed)
        EXPECT_EQ(child<QWidget>(d.get(), n)->geometry(), before[n]) << n;
}

TEST_F(DialogTest, IconButtonOpensTheAboutBox) {
    auto d = open(dir.path());
    QString title;
    // The click below does not return while the box is open, so this is queued beforehand and runs
    // inside the box's own event loop. It notes the title and closes the box; without the Escape
    // key the test would wait forever. If no box opens, the title stays empty and the comparison
    // fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(child<QPushButton>(d.get(), "about"), Qt::LeftButton);
    EXPECT_EQ(title, "About");
    EXPECT_TRUE(d->isVisible());
}

} // namespace
