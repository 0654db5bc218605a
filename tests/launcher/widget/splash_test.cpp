/*
 * Shows the splash screen over the sample CD and checks its tip and the wait cursor. One test
 * expects a whole line of the tips file, the other takes the file away and expects a report while
 * the screen still appears.
 */
#include "common/cp1252.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/splash_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using launcher::screens::LauncherContext;
using launcher::screens::SplashScreen;

namespace {

TEST(Splash, ShowsATipOfTheFileAndTheHourglassUntilHidden) {
    testsupport::enterSampleCd();
    std::ifstream in("text/tips.txt", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    SplashScreen splash(context);
    // The label's text before a tip is put in; it stays when no tip can be read.
    EXPECT_EQ(splash.tipLabel()->text(), "lTip");
    splash.show();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A whole line of the file, not a piece of one (an empty tip is a piece of every line end).
    const std::string tip = common::toCp1252(splash.tipLabel()->text());
    EXPECT_FALSE(tip.empty());
    // A line end is put before the file's text so that its first line can match too. With a line
    // end on both sides, part of a line does not match.
    EXPECT_NE(("\r\n" + file.str()).find("\r\n" + tip + "\r\n"), std::string::npos) << tip;
    splash.hide();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Splash, MissingTipsFileIsReportedAndTheSplashStillShows) {
    testsupport::enterSampleCd();
    std::filesystem::path moved = testsupport::makeTempDir("tips") / "tips.txt";
    std::filesystem::rename("text/tips.txt", moved);
    testsupport::reports().clear();
    {
        LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
        SplashScreen splash(context);
        splash.show();
        EXPECT_TRUE(splash.isVisible());
        EXPECT_EQ(splash.tipLabel()->text(), "lTip");
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    // Moved back for the next test that enters the sample CD. The block above has ended by now, so
    // the splash is destroyed and its cursor must be gone.
    std::filesystem::rename(moved, "text/tips.txt");
    EXPECT_EQ(testsupport::reports(), QStringList{"File not found."});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
