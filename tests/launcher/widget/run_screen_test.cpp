#include "launcher/core/settings/settings.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"
#include "launcher/screens/main_screen.h"
#include "launcher/screens/run_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace launcher;
using namespace launcher::screens;

namespace {

class RunScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::enterSampleCd();
        testsupport::reports().clear();
        quake = testsupport::makeTempDir("quake run") / "Spiele é";
        fs::create_directories(quake / "ID1");
        log = quake / "runs.log";
        std::ofstream(quake / "QUAKE.EXE")
            << "#!/bin/sh\necho \"$*|$(pwd)\" > '" << log.string() << ".tmp'; mv '" << log.string()
            << ".tmp' '" << log.string() << "'\n";
        fs::permissions(quake / "QUAKE.EXE", fs::perms::owner_all);
        main = std::make_unique<MainScreen>(context, nullptr);
        context.quakeDir = quake.string() + "/";
        install = std::make_unique<InstallScreen>(context);
        run = std::make_unique<RunScreen>(context);
    }
    std::string waitForLog() {
        for (int i = 0; i < 100 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path quake, log;
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    std::unique_ptr<MainScreen> main;
    std::unique_ptr<InstallScreen> install;
    std::unique_ptr<RunScreen> run;
};

TEST_F(RunScreenTest, WithNoLevelInstalledTheRunButtonDoesNothing) {
    run->show();
    EXPECT_EQ(run->levelList()->count(), 0);
    EXPECT_TRUE(run->noLevelsLabel()->isVisible());
    QImage released = run->runButton()->picture().toImage();
    QTest::mousePress(run->runButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(run->runButton()->picture().toImage(), released);
    QTest::mouseRelease(run->runButton(), Qt::LeftButton, {}, {10, 10});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(RunScreenTest, StartsQuakeInItsFolderWithTheGameAndTheMap) {
    install->availableList()->item(1)->setSelected(true); // Harrow Mill
    install->installSelected();
    run->show();
    ASSERT_EQ(run->levelList()->count(), 1);
    EXPECT_FALSE(run->noLevelsLabel()->isVisible());
    fs::path before = fs::current_path();
    QTest::mouseClick(run->runButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(waitForLog(), "-game grimvale +map gv1|" + quake.string() + "\n");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(run->statusLine()->text(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->watchingEngine(); }, 20000));
    EXPECT_EQ(run->statusLine()->text(), "") << "a good start left a status";
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

// The screen answers while the engine's first seconds are watched; an engine that ends
// with an error in them leaves its last line on the status line, colours and all dropped.
TEST_F(RunScreenTest, AnEngineThatFailsAtOnceLeavesItsErrorOnTheStatusLine) {
    std::ofstream(quake / "QUAKE.EXE") << "#!/bin/sh\necho 'Quake 1.09'\nprintf '\\033[31m%s\\033[0m\\n' "
                                          "\"Couldn't load gfx/colormap.lmp\" >&2\n"
                                          "exit 1\n";
    install->availableList()->item(1)->setSelected(true);
    install->installSelected();
    run->show();
    QTest::mouseClick(run->runButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(run->watchingEngine()) << "the click waited for the engine";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->watchingEngine(); }, 20000));
    EXPECT_EQ(run->statusLine()->text(), "Couldn't load gfx/colormap.lmp");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(RunScreenTest, TheStatusLineNamesTheEngineThatWillStart) {
    run->show();
    EXPECT_EQ(run->statusLine()->text(), QString::fromUtf8("Ready \u2014 quake.exe"));
}

// The engine a user chose starts whatever the Quake folder, so it is named before this run
// has looked for Quake; without a choice the screen waits for the search.
TEST_F(RunScreenTest, AnEngineChosenInTheEnvironmentIsNamedLikeAnyOther) {
    const fs::path engine = quake.parent_path() / "engines" / "quakespasm";
    fs::create_directories(engine.parent_path());
    std::ofstream(engine) << "#!/bin/sh\n";
    fs::permissions(engine, fs::perms::owner_all);
    context.quakeDir.clear();
    struct Case {
        const char* environment;
        const char* status;
    };
    const Case cases[] = {
        {engine.c_str(), "Ready \u2014 quakespasm"},
        {nullptr, "Ready"},
    };
    for (const Case& c : cases) {
        context.places.user.engine = c.environment ? c.environment : "";
        auto screen = std::make_unique<RunScreen>(context);
        screen->show();
        EXPECT_EQ(screen->statusLine()->text(), QString::fromUtf8(c.status))
            << (c.environment ? c.environment : "no choice");
    }
}

TEST_F(RunScreenTest, AQuakeThatCannotStartIsReported) {
    install->availableList()->item(0)->setSelected(true);
    install->installSelected();
    fs::permissions(quake / "QUAKE.EXE", fs::perms::owner_read | fs::perms::owner_write);
    run->show();
    QTest::mouseClick(run->runButton(), Qt::LeftButton, {}, {10, 10});
    ASSERT_EQ(testsupport::reports().size(), 1);
    EXPECT_TRUE(testsupport::reports()[0].startsWith("Cannot start " +
                                                     QString::fromStdString((quake / "QUAKE.EXE").string())))
        << testsupport::reports()[0].toStdString();
}

TEST_F(RunScreenTest, NoQuakeFoundMeansNoLaunchAndReady) {
    install->availableList()->item(0)->setSelected(true);
    install->installSelected();
    context.quakeDir.clear();
    auto store = core::settings::SettingsStore::open(context.places.settingsFile);
    store.writeString("Main", "QuakeDir", "");
    store.release();
    fs::remove(quake / "QUAKE.EXE");
    context.places.quakeRoots = {testsupport::makeTempDir("empty").string()};
    run->show();
    run->runQuake(run->levelList()->titleAt(0), {});
    EXPECT_EQ(run->statusLine()->text(), "Ready");
    EXPECT_FALSE(fs::exists(log));
}

} // namespace
