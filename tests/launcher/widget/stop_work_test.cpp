/*
 * Interrupts an install, an uninstall and the search for Quake in the middle, by Escape or by
 * closing the window, and checks what is left behind. A hook on ProgressStepper slows each step
 * and posts the request at a chosen one, so the running operation meets it as it would a real
 * event. The operation then returns to the test, which compares the lists, the files and the
 * settings with what they were before. Last, it clears the hook and lets events run, to see
 * whether the window closes or stays.
 */
#include "launcher/core/feedback.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/settings/settings.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"
#include "launcher/screens/main_screen.h"
#include "tests/launcher/core/fixtures.h"
#include "tests/launcher/widget/install_screen_fixture.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using namespace launcher;
using namespace launcher::screens;
using launcher::core::testing::filesBelow;

namespace {

using Strings = std::vector<std::string>;

// The walk is an install that first has to search for the Quake folder and is stopped during that
// search.
enum class Operation { install, uninstall, walk };
enum class Request { escape, close };

// What the window system delivers: the key, or the window manager's close of the window.
void sendRequest(InstallScreen& screen, Request request) {
    // Posted, not sent, so it waits until the operation itself handles events. Qt takes ownership
    // of a posted event and deletes it. The close goes to the native window's handle, where the
    // window system would deliver it.
    if (request == Request::escape)
        QCoreApplication::postEvent(&screen, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    else
        QCoreApplication::postEvent(screen.windowHandle(), new QCloseEvent);
}

const char* const kChapel = "Low Cray, the Chapel"; // five files in two folders

// The install screen over the sample CD, a Quake folder and an empty store. Every step of an
// operation is made slow enough to be painted, and the player's request arrives at a step.
class StopWorkTest
    : public testsupport::InstallScreenFixture<::testing::TestWithParam<std::tuple<Operation, Request>>> {
  protected:
    // The hook is static and captures the fixture, so left in place it would call into a destroyed
    // object during the next test.
    void TearDown() override { core::ProgressStepper::testHook = nullptr; }
    // The request arrives at the step `at`; every step lasts longer than a paint interval.
    void requestAtStep(int at, Request request) {
        core::ProgressStepper::testHook = [this, at, request] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Equality, not "at least", so the request is posted once however many steps follow.
            if (++steps == at)
                sendRequest(*install, request);
        };
    }
    void select(LevelListBox* list, const std::string& title) {
        list->clearSelection();
        // The title has to be in the list, as the result of the search is used unchecked. The old
        // selection is cleared first because the operations work on all that is selected.
        list->item(*list->findTitle(title))->setSelected(true);
    }
    // Opened anew for each call, so the checks see what is in the file and not a copy held from
    // before.
    core::settings::SettingsStore store() const {
        return core::settings::SettingsStore::open(context.places.settingsFile);
    }
    bool hasSection(const std::string& title) const {
        // Kept in a variable so that both ends of the range belong to one store, which lives until
        // the search is over.
        const core::settings::SettingsStore s = store();
        return std::any_of(s.sections().begin(), s.sections().end(),
                           [&](const auto& section) { return section.name == title; });
    }

    int steps = 0;
};

TEST_P(StopWorkTest, EndsCleanlyAndTheCloseProceeds) {
    const auto [operation, request] = GetParam();
    const fs::path maps = quake / "Grimvale" / "maps";
    QStringList availableBefore = titles(install->availableList());
    QStringList installedBefore = titles(install->installedList());
    Strings chapelFiles;
    switch (operation) {
    case Operation::install:
        select(install->availableList(), kChapel);
        requestAtStep(3, request);
        install->installSelected();
        break;
    case Operation::uninstall: {
        select(install->availableList(), kChapel);
        // This install runs to its end because the hook is not set yet, and its steps are not
        // counted. The lists are read again afterwards, since this is the state the stopped
        // uninstall has to keep.
        install->installSelected();
        chapelFiles = core::install::recordRun(store(), kChapel, core::install::kFileRecord);
        ASSERT_EQ(chapelFiles.size(), 5u);
        availableBefore = titles(install->availableList());
        installedBefore = titles(install->installedList());
        select(install->installedList(), kChapel);
        requestAtStep(2, request);
        install->uninstallSelected();
        break;
    }
    case Operation::walk: {
        // No Quake known: the walk goes through a tree that holds one in its last folder.
        context.quakeDir.clear();
        const fs::path roots = testsupport::makeTempDir("roots");
        for (const char* sub : {"a", "b", "c", "d"})
            fs::create_directories(roots / sub / "inner");
        // Moves the whole Quake folder into the tree, so the search does have something to find;
        // quake is then set to the new place for the checks below.
        fs::rename(quake, roots / "a" / "inner" / "quake");
        quake = roots / "a" / "inner" / "quake";
        context.places.quakeRoots = {roots.string()};
        // An empty home keeps the search and the settings tied to it away from the real user's
        // files.
        context.places.user.home = testsupport::makeTempDir("home");
        context.places.user.dataHome = context.places.user.home / ".local/share";
        select(install->availableList(), kChapel);
        requestAtStep(2, request);
        install->installSelected();
        break;
    }
    }
    const int stepsWhenStopped = steps;
    // If the work had taken fewer steps, the request would never have been posted and the checks
    // below would prove nothing.
    EXPECT_GE(stepsWhenStopped, operation == Operation::install ? 3 : 2); // the request came mid-work
    EXPECT_EQ(install->statusLine()->text(), "Stopped");
    EXPECT_EQ(titles(install->availableList()), availableBefore);
    EXPECT_EQ(titles(install->installedList()), installedBefore);
    switch (operation) {
    case Operation::install:
        // Files copied before the stop must have been removed again.
        EXPECT_EQ(filesBelow(maps), Strings{});
        EXPECT_FALSE(hasSection(kChapel));
        break;
    case Operation::uninstall: {
        // The first two files are gone; the level stays installed with the other three.
        const Strings left(chapelFiles.begin() + 2, chapelFiles.end());
        // The record shrinks along with the files: with five files and a stop at the second step,
        // three are left in both, so a later uninstall can finish the job.
        EXPECT_EQ(core::install::recordRun(store(), kChapel, core::install::kFileRecord), left);
        for (const auto& file : left)
            EXPECT_TRUE(fs::exists(file)) << file;
        for (const auto& file : Strings(chapelFiles.begin(), chapelFiles.begin() + 2))
            EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_EQ(store().readString(kChapel, "LevelFileName"), "gv3");
        break;
    }
    case Operation::walk:
        // A search that was cut short must not be remembered, neither in the context nor in the
        // store.
        EXPECT_EQ(context.quakeDir, "");
        EXPECT_EQ(store().readString("Main", "QuakeDir"), "");
        EXPECT_FALSE(fs::exists(quake / "Grimvale"));
        EXPECT_FALSE(hasSection(kChapel));
        break;
    }
    // Nothing ran on once the operation returned, and the close asked for is done now.
    core::ProgressStepper::testHook = nullptr;
    // A close that arrives during the work is not carried out until the operation has returned and
    // events run again, so it is waited for. After Escape, handling the pending events must leave
    // the window open.
    if (request == Request::close) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !install->isVisible(); }, 5000));
    } else {
        QCoreApplication::processEvents();
        EXPECT_TRUE(install->isVisible());
    }
    EXPECT_TRUE(testsupport::reports().empty());
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Operation, Request>>& info) {
    // In the order of the Operation values, which serve as the index; a new value needs its name
    // here.
    static const char* const operations[] = {"Install", "Uninstall", "Walk"};
    return std::string(operations[int(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == Request::escape ? "Escape" : "Close");
}

// Three operations with two requests each give six cases, with names such as InstallEscape and
// WalkClose.
INSTANTIATE_TEST_SUITE_P(OperationAndRequest, StopWorkTest,
                         ::testing::Combine(::testing::Values(Operation::install, Operation::uninstall,
                                                              Operation::walk),
                                            ::testing::Values(Request::escape, Request::close)),
                         caseName);

} // namespace
