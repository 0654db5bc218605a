/*
 * Drives the install screen through its methods, signals and mouse events, and checks each result
 * in up to three places: the two lists, the map files in the Quake folder and the settings store
 * opened anew. Levels move between the available and the installed list, so row numbers always
 * refer to a list as it stands at that moment. The later tests change or lock the store from
 * outside the screen, as a second launcher would, and check when the screen takes notice.
 */
#include "common/file_lock.h"
#include "launcher/cli/level_commands.h"
#include "launcher/core/settings/settings.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"
#include "launcher/screens/main_screen.h"
#include "tests/launcher/widget/install_screen_fixture.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace launcher;
using namespace launcher::screens;

namespace {

// A fresh Quake folder per test, the sample CD current, an empty settings store.
class InstallScreenTest : public testsupport::InstallScreenFixture<> {
  protected:
    // Selects exactly these rows: the old selection is cleared first, because setSelected adds to
    // it. Rows must exist, as item() gives null beyond the end.
    void select(LevelListBox* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    // Looks for the copied map on disk, whatever the lists say. The name is the map's, not the
    // title: "gv6" is Gatehouse, "gv1" Harrow Mill.
    bool installed(const char* map) const {
        return fs::exists(quake / "Grimvale" / "maps" / (std::string(map) + ".bsp"));
    }
};

// Every title of the sample CD in the order the lists show them. The comparisons are of order too,
// so a level put back in the wrong place fails them.
const QStringList kAll = {"Gatehouse",      "Harrow Mill",   "Low Cray, the Chapel",
                          "Marsh Lanterns", "Night Railway", "Workings"};

TEST_F(InstallScreenTest, StartsWithEveryLevelAvailableAndTheFirstShown) {
    EXPECT_EQ(titles(install->availableList()), kAll);
    EXPECT_TRUE(titles(install->installedList()).isEmpty());
    EXPECT_EQ(install->statusLine()->text(), "Ready");
    EXPECT_EQ(install->authorBox()->toPlainText(), "The Corvantis level team");
}

// One level that does not fit must not keep the ones after it from being installed.
TEST_F(InstallScreenTest, InstallSelectedGoesOnPastALevelWithoutRoom) {
    int calls = 0;
    // Room is asked for once per level, so the second call is Harrow Mill's: Gatehouse goes in,
    // Harrow Mill finds 0 free, Low Cray goes in. A further query per level would shift which one
    // is refused.
    install->freeSpace = [&](const std::string&) {
        return std::optional<uint64_t>(++calls == 2 ? 0 : kPlenty);
    };
    select(install->availableList(), {0, 1, 2});
    install->installSelected();
    EXPECT_EQ(titles(install->installedList()), (QStringList{"Gatehouse", "Low Cray, the Chapel"}));
    EXPECT_EQ(titles(install->availableList()),
              (QStringList{"Harrow Mill", "Marsh Lanterns", "Night Railway", "Workings"}));
    // The refused level stays in the list but no longer selected.
    EXPECT_TRUE(install->availableList()->selectedItems().isEmpty());
    EXPECT_TRUE(installed("gv6"));
    EXPECT_FALSE(installed("gv1"));
    EXPECT_TRUE(installed("gv3"));
    // The message about Harrow Mill does not outlast the install of the next level.
    EXPECT_EQ(install->statusLine()->text(), "");
}

// Unlike installing a selection, installing everything ends at the first refusal, so its message
// is still on the status line.
TEST_F(InstallScreenTest, InstallAllStopsAtTheFirstLevelWithoutRoom) {
    install->freeSpace = [](const std::string&) { return std::optional<uint64_t>(0); };
    install->installAll();
    EXPECT_EQ(titles(install->availableList()), kAll);
    EXPECT_TRUE(titles(install->installedList()).isEmpty());
    EXPECT_EQ(install->statusLine()->text(), "Insufficient disk space");
}

TEST_F(InstallScreenTest, InstallAllThenUninstallSelectedThenUninstallAll) {
    install->installAll();
    EXPECT_EQ(titles(install->installedList()), kAll);
    EXPECT_TRUE(installed("gv5"));
    // Rows 1 and 3 of the full installed list are Harrow Mill and Marsh Lanterns.
    select(install->installedList(), {1, 3});
    install->uninstallSelected();
    EXPECT_EQ(titles(install->availableList()), (QStringList{"Harrow Mill", "Marsh Lanterns"}));
    EXPECT_FALSE(installed("gv1"));
    EXPECT_TRUE(installed("gv6"));
    // Runs on the four levels still installed; the two already moved back must end up in the list
    // once, in their sorted places.
    install->uninstallAll();
    EXPECT_EQ(titles(install->availableList()), kAll);
    EXPECT_TRUE(titles(install->installedList()).isEmpty());
    EXPECT_FALSE(installed("gv6"));
    auto store = core::settings::SettingsStore::open(context.places.settingsFile);
    // Uninstalling removes each level's section from the store, not just its values.
    EXPECT_EQ(store.sections().size(), 1u); // "Main" alone
}

TEST_F(InstallScreenTest, DropsComeOnlyFromThePartnerAndMoveEverySelectedEntry) {
    // A list refuses a drop from itself and from any widget other than its partner, here the main
    // screen.
    EXPECT_FALSE(install->availableList()->acceptsDropFrom(install->availableList()));
    EXPECT_TRUE(install->installedList()->acceptsDropFrom(install->availableList()));
    EXPECT_FALSE(install->installedList()->acceptsDropFrom(main.get()));
    select(install->availableList(), {2, 4});
    // The signal is emitted directly, with no drag simulated; what moves is the selection of the
    // partner list, not a single dragged entry.
    emit install->installedList()->droppedFromPartner();
    EXPECT_EQ(titles(install->installedList()), (QStringList{"Low Cray, the Chapel", "Night Railway"}));
    // Low Cray and Night Railway are now rows 0 and 1, in the installed list's own numbering.
    select(install->installedList(), {0, 1});
    emit install->availableList()->droppedFromPartner();
    EXPECT_EQ(titles(install->availableList()), kAll);
}

TEST_F(InstallScreenTest, ClickOnALevelShowsItsDetailsAndAnEmptyAreaOnlySounds) {
    LevelListBox* list = install->availableList();
    QRect second = list->visualItemRect(list->item(1));
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list widget, whose frame would offset it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(context.cues.player().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(install->authorBox()->toPlainText(), "Mara Quill\nmara@corvantis.example");
    install->installedList()->setCurrentItem(nullptr);
    // Puts another cue in the player first, so that finding ric3.wav there afterwards proves the
    // second click sounded.
    context.playCue("guncock.wav");
    // The installed list is empty here, so the point falls on no entry; the details of Harrow Mill
    // have to stay.
    QTest::mouseClick(install->installedList()->viewport(), Qt::LeftButton, {}, {50, 200});
    EXPECT_EQ(context.cues.player().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(install->authorBox()->toPlainText(), "Mara Quill\nmara@corvantis.example");
}

// The level installed is the one selected, not the one whose details are shown.
TEST_F(InstallScreenTest, InstallsTheSelectedLevelWhileAnotherIsShown) {
    LevelListBox* list = install->availableList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(install->authorBox()->toPlainText(), "Mara Quill\nmara@corvantis.example"); // Harrow Mill
    // Moves the selection from the clicked row 1 to row 0 without a click.
    select(list, {0});
    install->installSelected();
    EXPECT_EQ(titles(install->installedList()), QStringList{"Gatehouse"});
    EXPECT_TRUE(installed("gv6"));
    EXPECT_FALSE(installed("gv1"));
    auto store = core::settings::SettingsStore::open(context.places.settingsFile);
    EXPECT_EQ(store.readString("Gatehouse", "LevelFileName"), "gv6");
    // An empty string is what a value never written reads as: Harrow Mill has no entry in the
    // store.
    EXPECT_EQ(store.readString("Harrow Mill", "LevelFileName"), "");
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
}

// Another launcher keeps the settings: the install is refused in the error box, naming the
// store, and the level stays available with nothing copied (the installed list shows it too
// until the next start, as after any error of an install).
TEST_F(InstallScreenTest, AStoreAnotherLauncherKeepsRefusesTheInstallInTheErrorBox) {
    // Holds the lock until the test returns, so the install meets it whenever it tries.
    common::UniqueFd other;
    // The lock is taken on the folder of the settings file, not on the file. A wait of zero
    // seconds makes it succeed at once or fail the test.
    ASSERT_TRUE(
        common::lockExclusively(context.places.settingsFile.parent_path(), other, std::chrono::seconds(0))
            .done());
    select(install->availableList(), {0});
    // Started by the signal and not by calling installSelected(), so that an error takes the way
    // to the error box, where reports() picks it up.
    emit install->installedList()->droppedFromPartner();
    EXPECT_EQ(testsupport::reports(),
              QStringList{QString::fromStdString("Another Grimvale is writing its settings (" +
                                                 context.places.settingsFile.string() +
                                                 "): try again when it has finished.")});
    EXPECT_EQ(titles(install->availableList()), kAll);
    EXPECT_FALSE(installed("gv6"));
    // Not even the game folder was made: the refusal comes before anything is written to the Quake
    // folder.
    EXPECT_FALSE(fs::exists(quake / "Grimvale"));
}

TEST_F(InstallScreenTest, TabGoesThroughTheListsThenDescriptionDirectoryAndAuthor) {
    // The stops Tab visits, from the first list on, as QWidget::focusNextPrevChild walks them.
    QStringList stops;
    QWidget* first = install->findChild<QWidget*>("availableList");
    ASSERT_TRUE(first);
    QWidget* w = first;
    // The focus chain is a ring, so the walk ends on returning to the first list; the limit of 20
    // stops guards against a chain that never leads back to it.
    do {
        // The chain holds all widgets, also those Tab passes over. Visibility is asked relative to
        // the screen, so it does not depend on the window being exposed.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(install.get()))
            stops << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && stops.size() < 20);
    ASSERT_GE(stops.size(), 5);
    EXPECT_EQ(stops.mid(0, 5),
              (QStringList{"availableList", "installedList", "descriptionBox", "cdFolderBox", "authorBox"}));
    // Looked for among all the stops, not just the first five.
    for (const char* arrow :
         {"installSelectedButton", "installAllButton", "uninstallSelectedButton", "uninstallAllButton"})
        EXPECT_FALSE(stops.contains(arrow)) << arrow;
}

TEST_F(InstallScreenTest, ArrowButtonsShowTheirPressedHalf) {
    ImageButton* arrow = install->arrowButton(InstallScreen::InstallSelected);
    QImage released = arrow->picture().toImage();
    QTest::mousePress(arrow, Qt::LeftButton, {}, {5, 5});
    QImage pressed = arrow->picture().toImage();
    // The picture is a strip of two 27 pixel halves: pressed, its left part shows what lay from x
    // = 27 on before.
    EXPECT_EQ(pressed.copy(0, 0, 27, 27), released.copy(27, 0, 27, 27));
    // x = 200 lies outside the button; a release there gives the normal face back but must not
    // count as a click.
    QTest::mouseRelease(arrow, Qt::LeftButton, {}, {200, 5}); // off the button: no install
    EXPECT_EQ(arrow->picture().toImage(), released);
    EXPECT_TRUE(titles(install->installedList()).isEmpty());
}

// Another launcher (here the level commands) changes the store while the screen is
// hidden: the lists follow at the next showing. Without a change they are left as they
// were, the entry the user was on included.
TEST_F(InstallScreenTest, ListsAreSortedAgainAtTheNextShowingOnlyWhenTheStoreChanged) {
    // The current row serves as a marker: rebuilding the lists puts it back to 0, as seen further
    // down, so finding 2 after the showing means they were left alone.
    install->availableList()->setCurrentRow(2);
    install->hide();
    install->show();
    EXPECT_EQ(install->availableList()->currentRow(), 2) << "the lists were rebuilt for nothing";

    install->hide();
    std::ostringstream out, err;
    // Shares the screen's places, medium and Quake folder, so the command works on the same store
    // and the same maps.
    cli::LevelCommandSetup commandLine{context.places, context.medium, quake.string(), out, err};
    ASSERT_EQ(cli::installLevels(commandLine, {"Gatehouse", "Workings"}, false), cli::kCommandDone)
        << err.str();
    // The store has changed but the hidden screen has not: the comparison is made on showing.
    EXPECT_EQ(titles(install->availableList()), kAll) << "changed while hidden";
    install->show();
    EXPECT_EQ(titles(install->installedList()), (QStringList{"Gatehouse", "Workings"}));
    EXPECT_EQ(titles(install->availableList()),
              (QStringList{"Harrow Mill", "Low Cray, the Chapel", "Marsh Lanterns", "Night Railway"}));
    EXPECT_EQ(install->availableList()->currentRow(), 0);

    // The screen's own install is already shown: closing and opening it changes nothing.
    select(install->availableList(), {1});
    // Row 1 of the four left is Low Cray. Were the screen to take its own write for a change from
    // outside, the next showing would rebuild the lists and lose row 2.
    install->installSelected();
    install->availableList()->setCurrentRow(2);
    install->hide();
    install->show();
    EXPECT_EQ(install->availableList()->currentRow(), 2);
    EXPECT_EQ(titles(install->installedList()),
              (QStringList{"Gatehouse", "Low Cray, the Chapel", "Workings"}));
}

// Another launcher (a level command, which writes the store file through its own store
// object as another process does) installs or uninstalls while the screen is open: once
// closed and opened again the screen shows the store as it is now.
TEST_F(InstallScreenTest, AChangeMadeWhileTheScreenIsOpenShowsAtTheNextShowing) {
    // What the level command does and the installed list expected afterwards. The cases build on
    // each other: Harrow Mill is taken out first, leaving Gatehouse, then Workings is added to
    // that.
    struct Case {
        const char* name;
        bool installing;
        QStringList installedAfter;
    };
    select(install->availableList(), {0, 1}); // Gatehouse, Harrow Mill
    // The screen writes the store itself first, so the changes that follow come after a state it
    // already knows.
    install->installSelected();
    ASSERT_EQ(titles(install->installedList()), (QStringList{"Gatehouse", "Harrow Mill"}));
    // One after the other, on the same open screen.
    for (const Case& c :
         {Case{"uninstalled", false, {"Gatehouse"}}, Case{"installed", true, {"Gatehouse", "Workings"}}}) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        cli::LevelCommandSetup commandLine{context.places, context.medium, quake.string(), out, err};
        const int status = c.installing ? cli::installLevels(commandLine, {"Workings"}, false)
                                        : cli::uninstallLevels(commandLine, {"Harrow Mill"}, false);
        ASSERT_EQ(status, cli::kCommandDone) << err.str();
        // Hiding and showing stands for closing and opening the screen; the same object is kept,
        // with the lists it had.
        install->hide();
        install->show();
        EXPECT_EQ(titles(install->installedList()), c.installedAfter);
        // The available list has to be the rest: all titles less the installed ones, still in
        // order.
        QStringList available = kAll;
        for (const QString& title : c.installedAfter)
            available.removeOne(title);
        EXPECT_EQ(titles(install->availableList()), available);
    }
}

} // namespace
