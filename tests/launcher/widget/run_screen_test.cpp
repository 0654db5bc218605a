#include "launcher/core/settings.h"
#include "launcher/image_button.h"
#include "launcher/install_screen.h"
#include "launcher/level_list.h"
#include "launcher/main_screen.h"
#include "launcher/run_screen.h"
#include "launcher/screens.h"
#include "tests/launcher/widget/reports.h"
#include "tests/support/sample_cd.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace launcher;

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
        main = std::make_unique<TfMain>(nullptr);
        fMain = main.get();
        fMain->CurrentQuakeDir = quake.string() + "/";
        install = std::make_unique<TfInstall>();
        fInstall = install.get();
        run = std::make_unique<TfRun>();
        fRun = run.get();
    }
    void TearDown() override {
        fRun = nullptr;
        fInstall = nullptr;
        fMain = nullptr;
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
    std::unique_ptr<TfMain> main;
    std::unique_ptr<TfInstall> install;
    std::unique_ptr<TfRun> run;
};

TEST_F(RunScreenTest, WithNoLevelInstalledTheRunButtonDoesNothing) {
    run->show();
    EXPECT_EQ(run->ListBox1->count(), 0);
    EXPECT_TRUE(run->Label1->isVisible());
    QImage released = run->Image1->picture().toImage();
    QTest::mousePress(run->Image1, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(run->Image1->picture().toImage(), released);
    QTest::mouseRelease(run->Image1, Qt::LeftButton, {}, {10, 10});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(RunScreenTest, StartsQuakeInItsFolderWithTheGameAndTheMap) {
    install->lbAvailable->item(1)->setSelected(true); // Harrow Mill
    install->Image1Click();
    run->show();
    ASSERT_EQ(run->ListBox1->count(), 1);
    EXPECT_FALSE(run->Label1->isVisible());
    fs::path before = fs::current_path();
    QTest::mouseClick(run->Image1, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(waitForLog(), "-game grimvale +map gv1|" + quake.string() + "\n");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(run->lStatus->text(), "");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(RunScreenTest, AQuakeThatCannotStartIsReported) {
    install->lbAvailable->item(0)->setSelected(true);
    install->Image1Click();
    fs::permissions(quake / "QUAKE.EXE", fs::perms::owner_read | fs::perms::owner_write);
    run->show();
    QTest::mouseClick(run->Image1, Qt::LeftButton, {}, {10, 10});
    if (::geteuid() == 0 && testsupport::reports().isEmpty())
        GTEST_SKIP() << "root may run files without execute permission";
    ASSERT_EQ(testsupport::reports().size(), 1);
    EXPECT_TRUE(testsupport::reports()[0].startsWith("Cannot start " +
                                                     QString::fromStdString((quake / "QUAKE.EXE").string())))
        << testsupport::reports()[0].toStdString();
}

TEST_F(RunScreenTest, NoQuakeFoundMeansNoLaunchAndReady) {
    install->lbAvailable->item(0)->setSelected(true);
    install->Image1Click();
    fMain->CurrentQuakeDir.clear();
    auto store = core::SettingsStore::open();
    store.writeString("Main", "QuakeDir", "");
    store.release();
    fs::remove(quake / "QUAKE.EXE");
    ::setenv("GRIMVALE_QUAKE_ROOTS", testsupport::makeTempDir("empty").c_str(), 1);
    run->show();
    run->RunQuake(run->ListBox1->titleAt(0), {});
    EXPECT_EQ(run->lStatus->text(), "Ready");
    EXPECT_FALSE(fs::exists(log));
    ::unsetenv("GRIMVALE_QUAKE_ROOTS");
}

} // namespace
