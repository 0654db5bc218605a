#include "launcher/core/settings/settings.h"
#include "launcher/screens/choice_label.h"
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
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace launcher;
using namespace launcher::screens;

namespace {

// Holds the folder, the context and the screens of one test. SetUp makes a new Quake folder with
// its script each time, so a test may rewrite, lock or delete the script without touching the next
// one.
class RunScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::enterSampleCd();
        testsupport::reports().clear();
        // The folder name has a space and a non-ASCII letter, so a start that splits or re-encodes
        // the path fails the tests.
        quake = testsupport::makeTempDir("quake run") / "Spiele é";
        fs::create_directories(quake / "ID1");
        log = quake / "runs.log";
        // The script writes under a .tmp name and then renames it, so once runs.log exists it
        // holds the whole line. waitForLog only polls for existence and could otherwise read a
        // half-written file.
        std::ofstream(quake / "QUAKE.EXE")
            << "#!/bin/sh\necho \"$*|$(pwd)\" > '" << log.string() << ".tmp'; mv '" << log.string()
            << ".tmp' '" << log.string() << "'\n";
        // A newly written file has no execute bit; without this the script could not be started at
        // all.
        fs::permissions(quake / "QUAKE.EXE", fs::perms::owner_all);
        main = std::make_unique<MainScreen>(context, nullptr);
        // The context's folder ends in a slash while the path does not; the expected command lines
        // and working folder below are without it.
        context.quakeDir = quake.string() + "/";
        install = std::make_unique<InstallScreen>(context);
        run = std::make_unique<RunScreen>(context);
    }
    // Polls up to 100 times with 30 ms between, so about 3 seconds. If no log appears, the stream
    // fails to open and the result is empty, which makes the comparison fail instead of hanging
    // the test.
    std::string waitForLog() {
        for (int i = 0; i < 100 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path quake, log;
    // Tests change this object after the screens are built on it, and the screens must see that.
    // It is declared before them so that it is destroyed after them.
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    std::unique_ptr<MainScreen> main;
    std::unique_ptr<InstallScreen> install;
    std::unique_ptr<RunScreen> run;
};

TEST_F(RunScreenTest, WithNoLevelInstalledTheRunButtonDoesNothing) {
    run->show();
    EXPECT_EQ(run->levelList()->count(), 0);
    EXPECT_TRUE(run->noLevelsLabel()->isVisible());
    // Taken before the press, so that an unchanged picture proves the button did not go down.
    QImage released = run->runButton()->picture().toImage();
    QTest::mousePress(run->runButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(run->runButton()->picture().toImage(), released);
    QTest::mouseRelease(run->runButton(), Qt::LeftButton, {}, {10, 10});
    // A missing log proves nothing until a wrongly started script has had time to write it, hence
    // the fixed wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(RunScreenTest, StartsQuakeInItsFolderWithTheGameAndTheMap) {
    install->availableList()->item(1)->setSelected(true); // Harrow Mill
    install->installSelected();
    run->show();
    ASSERT_EQ(run->levelList()->count(), 1);
    EXPECT_FALSE(run->noLevelsLabel()->isVisible());
    // The script must see the Quake folder as its working folder, but the launcher's own must
    // stay: its sample CD files are opened by relative paths.
    fs::path before = fs::current_path();
    QTest::mouseClick(run->runButton(), Qt::LeftButton, {}, {10, 10});
    // The script joins its arguments with spaces, adds a bar and its working folder, and echo ends
    // the line.
    EXPECT_EQ(waitForLog(), "-game grimvale +map gv1|" + quake.string() + "\n");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(run->statusLine()->text(), "");
    // An engine's error reaches the status line only when the watch is over, so the line is
    // checked right after the click and again here. qWaitFor keeps the event loop turning, which
    // the watch needs to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->watchingEngine(); }, 20000));
    EXPECT_EQ(run->statusLine()->text(), "") << "a good start left a status";
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

// The screen answers while the engine's first seconds are watched; an engine that ends
// with an error in them leaves its last line on the status line, colours and all dropped.
TEST_F(RunScreenTest, AnEngineThatFailsAtOnceLeavesItsErrorOnTheStatusLine) {
    // Rewriting an existing file keeps its mode, so the script stays executable. It prints a plain
    // line to standard output and a red one to standard error, then exits with 1; only the second,
    // without its colour codes, may reach the status line.
    std::ofstream(quake / "QUAKE.EXE") << "#!/bin/sh\necho 'Quake 1.09'\nprintf '\\033[31m%s\\033[0m\\n' "
                                          "\"Couldn't load gfx/colormap.lmp\" >&2\n"
                                          "exit 1\n";
    install->availableList()->item(1)->setSelected(true);
    install->installSelected();
    run->show();
    QTest::mouseClick(run->runButton(), Qt::LeftButton, {}, {10, 10});
    // Checked straight after the click, before any event loop runs: the click must come back while
    // the watch is still going.
    EXPECT_TRUE(run->watchingEngine()) << "the click waited for the engine";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->watchingEngine(); }, 20000));
    EXPECT_EQ(run->statusLine()->text(), "Couldn't load gfx/colormap.lmp");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(RunScreenTest, TheStatusLineNamesTheEngineThatWillStart) {
    run->show();
    // The file on disk is QUAKE.EXE; the status line shows the name in lower case.
    EXPECT_EQ(run->statusLine()->text(), QString::fromUtf8("Ready \u2014 quake.exe"));
}

// The engine a user chose starts whatever the Quake folder, so it is named before this run
// has looked for Quake; without a choice the screen waits for the search.
TEST_F(RunScreenTest, AnEngineChosenInTheEnvironmentIsNamedLikeAnyOther) {
    // The engine lies beside the Quake folder, not in it, so its name cannot come from looking
    // through that folder.
    const fs::path engine = quake.parent_path() / "engines" / "quakespasm";
    fs::create_directories(engine.parent_path());
    std::ofstream(engine) << "#!/bin/sh\n";
    fs::permissions(engine, fs::perms::owner_all);
    context.quakeDir.clear();
    struct Case {
        // Null means the user chose no engine.
        const char* environment;
        const char* status;
    };
    const Case cases[] = {
        {engine.c_str(), "Ready \u2014 quakespasm"},
        {nullptr, "Ready"},
    };
    for (const Case& c : cases) {
        // A string cannot be made from a null pointer, so the case without a choice becomes an
        // empty text here.
        context.places.user.engine = c.environment ? c.environment : "";
        // A new screen for each case, so that the name shown for the first cannot linger into the
        // second.
        auto screen = std::make_unique<RunScreen>(context);
        screen->show();
        EXPECT_EQ(screen->statusLine()->text(), QString::fromUtf8(c.status))
            << (c.environment ? c.environment : "no choice");
    }
}

TEST_F(RunScreenTest, AQuakeThatCannotStartIsReported) {
    install->availableList()->item(0)->setSelected(true);
    install->installSelected();
    // The file is still there to be found, but without an execute bit the system refuses to run
    // it, even for root.
    fs::permissions(quake / "QUAKE.EXE", fs::perms::owner_read | fs::perms::owner_write);
    run->show();
    QTest::mouseClick(run->runButton(), Qt::LeftButton, {}, {10, 10});
    // Asserted, not just expected, because the next check reads the first entry. Only the
    // beginning of that report is compared, and its full text is printed if the check fails.
    ASSERT_EQ(testsupport::reports().size(), 1);
    EXPECT_TRUE(testsupport::reports()[0].startsWith("Cannot start " +
                                                     QString::fromStdString((quake / "QUAKE.EXE").string())))
        << testsupport::reports()[0].toStdString();
}

TEST_F(RunScreenTest, NoQuakeFoundMeansNoLaunchAndReady) {
    install->availableList()->item(0)->setSelected(true);
    install->installSelected();
    // Every place this test knows a Quake could come from is emptied: the folder in the context,
    // the remembered QuakeDir, the program itself and the roots to search. An empty root keeps the
    // search from finding a Quake that the machine happens to have.
    context.quakeDir.clear();
    auto store = core::settings::SettingsStore::open(context.places.settingsFile);
    store.writeString("Main", "QuakeDir", "");
    store.release();
    fs::remove(quake / "QUAKE.EXE");
    context.places.quakeRoots = {testsupport::makeTempDir("empty").string()};
    run->show();
    // Called directly, with the title of the level that is still listed and default choices, so
    // the result does not depend on the button.
    run->runQuake(run->levelList()->titleAt(0), {});
    EXPECT_EQ(run->statusLine()->text(), "Ready");
    EXPECT_FALSE(fs::exists(log));
}

// Engines on the PATH beside the Quake folder's own quake.exe, whose id1 every engine reads
// as it is: each can start a level installed in the Quake folder.
class RunChoicesTest : public RunScreenTest {
  protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        fs::create_directories(quake / "id1");
        // Only the path is set here. The folder does not exist until engineOnPath makes it, so a
        // test that adds no engine has a PATH with nothing in it.
        engines = quake.parent_path() / "bin";
        context.places.user.path = engines.string();
        context.places.user.systemRoot = quake.parent_path() / "system"; // none of the machine's engines
        install->availableList()->item(0)->setSelected(true);            // Gatehouse
        install->availableList()->item(1)->setSelected(true);            // Harrow Mill
        // Both levels are installed in one go, so a test can choose for one and see that the other
        // keeps its defaults.
        install->installSelected();
    }
    // The script does nothing, as the recorder set in restart() keeps it from being run; its name
    // and execute bit are what counts. Tests add their engines before calling restart().
    void engineOnPath(const std::string& name) {
        fs::create_directories(engines);
        std::ofstream(engines / name) << "#!/bin/sh\n";
        fs::permissions(engines / name, fs::perms::owner_all);
    }
    // The screen as a restart makes it, on the store as it is.
    void restart() {
        run = std::make_unique<RunScreen>(context);
        // Notes the program followed by its arguments, then starts /bin/true instead, so the
        // screen still gets a real process to watch, one that ends at once without an error.
        run->setProgramStart([this](const common::LaunchRequest& request) {
            started = {request.program.string()};
            started.insert(started.end(), request.arguments.begin(), request.arguments.end());
            return common::startWatched({"/bin/true", {}, {}});
        });
        run->show();
    }
    // An unknown title leaves the current row as it was; the checks after it would then run
    // against another level.
    void select(const std::string& title) {
        for (int row = 0; row < run->levelList()->count(); ++row)
            if (run->levelList()->titleAt(row) == title)
                run->levelList()->setCurrentRow(row);
    }
    static void click(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton, {}, {5, 5}); }
    // Reads the raw file instead of going through SettingsStore, so the checks cover the layout on
    // disk.
    std::string storeText() const {
        std::ifstream in(context.places.settingsFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path engines;
    std::vector<std::string> started;
};

TEST_F(RunChoicesTest, EngineAndSkillStepShowAndAreRememberedPerLevel) {
    engineOnPath("ironwail");
    engineOnPath("fteqw");
    restart();
    select("Harrow Mill");
    ASSERT_TRUE(run->engineChoice()->isVisible());
    EXPECT_EQ(run->engineChoice()->text(), "quake.exe");
    EXPECT_EQ(run->skillChoice()->text(), "Normal");
    // The game folder holds no saved game yet, so there is nothing to continue.
    EXPECT_FALSE(run->continueChoice()->isVisible());
    click(run->engineChoice());
    EXPECT_EQ(run->engineChoice()->text(), "ironwail");
    EXPECT_EQ(run->statusLine()->text(), QString::fromUtf8("Ready \u2014 ironwail"));
    // The first click went from quake.exe to ironwail. These three go on to fteqw, wrap to
    // quake.exe and end on ironwail again, the engine the settings file must name below.
    for (const char* engine : {"fteqw", "quake.exe", "ironwail"}) {
        click(run->engineChoice());
        EXPECT_EQ(run->engineChoice()->text(), engine);
    }
    // The steps are Easy, Normal, Hard, Nightmare and round again. Five clicks from Normal pass
    // the wrap and end on Hard.
    for (const char* skill : {"Hard", "Nightmare", "Easy", "Normal", "Hard"}) {
        click(run->skillChoice());
        EXPECT_EQ(run->skillChoice()->text(), skill);
    }
    // Another level shows its own: nothing chosen there.
    select("Gatehouse");
    EXPECT_EQ(run->engineChoice()->text(), "quake.exe");
    EXPECT_EQ(run->skillChoice()->text(), "Normal");
    EXPECT_EQ(run->statusLine()->text(), QString::fromUtf8("Ready \u2014 quake.exe"));
    EXPECT_NE(storeText().find("[Harrow Mill]"), std::string::npos);
    // The engine is kept by its full path, not by the name shown, and the two keys must stand
    // directly under each other.
    EXPECT_NE(storeText().find("Engine=" + (engines / "ironwail").string() + "\nSkill=Hard\n"),
              std::string::npos)
        << storeText();

    // A restart, on a new store, shows what each level kept.
    {
        auto store = core::settings::SettingsStore::open(context.places.settingsFile);
        // The fixture sets the folder in the context alone, so it is written to the store here for
        // the screen to fall back on.
        store.writeString("Main", "QuakeDir", context.quakeDir);
        store.release();
    }
    context.quakeDir.clear(); // not searched for yet: the remembered folder names the engines
    restart();
    select("Harrow Mill");
    EXPECT_EQ(run->engineChoice()->text(), "ironwail");
    EXPECT_EQ(run->skillChoice()->text(), "Hard");
    select("Gatehouse");
    EXPECT_EQ(run->engineChoice()->text(), "quake.exe");
    EXPECT_EQ(run->skillChoice()->text(), "Normal");
}

TEST_F(RunChoicesTest, WithOneEngineOnlyTheSkillIsOffered) {
    restart();
    EXPECT_FALSE(run->engineChoice()->isVisible());
    EXPECT_TRUE(run->skillChoice()->isVisible());
    EXPECT_EQ(run->statusLine()->text(), QString::fromUtf8("Ready \u2014 quake.exe"));
}

// The start line for each engine kind, skill and continue, as the screen hands it over.
TEST_F(RunChoicesTest, TheArgumentsHandedToTheStart) {
    engineOnPath("ironwail");
    const fs::path game = quake / "Grimvale";
    // The save is text with one value to a line: 5, the title with an underscore for its space,
    // sixteen zeros, then 3 and the map name. The check on the continue choice below shows that
    // this is enough to be offered.
    std::string save = "5\nHarrow_Mill\n";
    for (int i = 0; i < 16; ++i)
        save += "0\n";
    std::ofstream(game / "s3.sav") << save << "3\ngv1\n";
    // The start gets the name as it is on disk, although the screen shows quake.exe.
    const std::string exe = (quake / "QUAKE.EXE").string(), iron = (engines / "ironwail").string();
    struct Case {
        // Numbers of clicks from the defaults. Engine: 0 is quake.exe, 1 is ironwail. Skill: 0 is
        // Normal, 1 Hard, 2 Nightmare, 3 Easy, which is why 3 clicks give "+skill 0".
        int engineSteps, skillSteps;
        bool continued;
        std::vector<std::string> line;
    };
    // Three rules show in these lines: an untouched skill adds no +skill, continuing replaces both
    // +skill and +map by +load, and an engine outside the Quake folder is told the folder by
    // -basedir.
    const Case cases[] = {
        {0, 0, false, {exe, "-game", "grimvale", "+map", "gv1"}}, // as always
        {0, 2, false, {exe, "-game", "grimvale", "+skill", "3", "+map", "gv1"}},
        {0, 3, false, {exe, "-game", "grimvale", "+skill", "0", "+map", "gv1"}},
        {0, 0, true, {exe, "-game", "grimvale", "+load", "s3"}},
        {1, 0, false, {iron, "-basedir", quake.string(), "-game", "grimvale", "+map", "gv1"}},
        {1, 1, false, {iron, "-basedir", quake.string(), "-game", "grimvale", "+skill", "2", "+map", "gv1"}},
        {1, 1, true, {iron, "-basedir", quake.string(), "-game", "grimvale", "+load", "s3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.back());
        // The new screen reads the stored choices, and the clicks count from the defaults only
        // because the round before ended by storing empty ones.
        restart();
        select("Harrow Mill");
        for (int i = 0; i < c.engineSteps; ++i)
            click(run->engineChoice());
        for (int i = 0; i < c.skillSteps; ++i)
            click(run->skillChoice());
        ASSERT_TRUE(run->continueChoice()->isVisible());
        EXPECT_TRUE(run->continueChoice()->text().startsWith(QString::fromUtf8("Continue \u2014 ")))
            << run->continueChoice()->text().toStdString();
        // Without this, a click that starts nothing could be judged by the line of the case
        // before.
        started.clear();
        // The two controls have different types, so one is cast to give the conditional a common
        // pointer type.
        click(c.continued ? static_cast<QWidget*>(run->continueChoice()) : run->runButton());
        EXPECT_EQ(started, c.line);
        // Back to the defaults for the next case.
        core::quake::storeLevelChoices(context.places.settingsFile, "Harrow Mill", {});
    }
}

// The choices take only bare background, away from every other control: the screen drawn with
// them is the screen drawn without them outside their own rectangles, with one engine and three.
TEST_F(RunChoicesTest, TheChoicesLeaveTheRestOfTheScreenAsItWas) {
    // One engine has to come first: those added for the second round stay in the folder.
    for (int engineCount : {1, 3}) {
        SCOPED_TRACE(engineCount);
        if (engineCount == 3) {
            engineOnPath("ironwail");
            engineOnPath("quakespasm");
        }
        restart();
        select("Harrow Mill");
        // With one engine the engine choice is hidden, so only what is visible counts as covered
        // ground.
        std::vector<QWidget*> shown;
        for (QWidget* control : run->choiceControls())
            if (control->isVisible())
                shown.push_back(control);
        ASSERT_EQ(run->engineChoice()->isVisible(), engineCount > 1);
        ASSERT_TRUE(run->skillChoice()->isVisible());
        QRegion covered;
        for (QWidget* control : shown) {
            // Tested before the control is added, so each one is compared with those before it and
            // never with itself.
            EXPECT_FALSE(covered.intersects(control->geometry())) << "a caption over its value";
            covered += control->geometry();
        }
        // These are checked even while hidden: the no-levels label is not showing here, but its
        // place must stay free for when it does.
        for (QWidget* other :
             {static_cast<QWidget*>(run->levelList()), static_cast<QWidget*>(run->runButton()),
              static_cast<QWidget*>(run->statusLine()), static_cast<QWidget*>(run->noLevelsLabel())})
            EXPECT_FALSE(covered.intersects(other->geometry())) << other->objectName().toStdString();
        // Catches visible children of the screen that the list above does not name.
        for (QWidget* child : run->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (std::find(shown.begin(), shown.end(), child) == shown.end() && child->isVisible()) {
                EXPECT_FALSE(covered.intersects(child->geometry())) << child->metaObject()->className();
            }
        }
        // Under the choices the background is bare: each row one colour, no drawn line.
        const QImage background((testsupport::sampleRoot() / "cd" / "images" / "fview.bmp").c_str());
        // At this size a point on the screen is the same point in the picture, so the controls'
        // rectangles can be used on it directly.
        ASSERT_EQ(background.size(), QSize(640, 480));
        for (const QRect& rect : covered)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    ASSERT_EQ(background.pixel(x, y), background.pixel(rect.left(), y)) << x << "," << y;

        const QImage with = run->grab().toImage();
        // Hiding them is not undone; the next round builds a new screen.
        for (QWidget* control : shown)
            control->hide();
        const QImage without = run->grab().toImage();
        ASSERT_EQ(with.size(), without.size());
        int changedOutside = 0, changedInside = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    ++(covered.contains(QPoint(x, y)) ? changedInside : changedOutside);
        EXPECT_EQ(changedOutside, 0);
        // Without this the test would also pass if the choices drew nothing at all.
        EXPECT_GT(changedInside, 0) << "the choices were not drawn";
    }
}

} // namespace
