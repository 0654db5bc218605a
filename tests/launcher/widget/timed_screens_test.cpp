/*
 * Checks when the logo and closing screens go away: by their own count of ticks, by mouse or key,
 * and what hiding and showing again does to that count. The tests call tick() and send input
 * straight to the widget, so no real time has to pass. The sample CD is entered before a
 * LauncherContext is built, and each screen is built on a context that outlives it.
 */
#include "launcher/screens/closing_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/logo_screen.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace launcher::screens;

namespace {

template <typename T> int ticksUntilClosed() {
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    T screen(context);
    screen.show();
    int ticks = 0;
    // The limit of 100 turns a screen that does not close into a wrong count instead of an endless
    // loop. The closing tick is counted too, so 6 means the screen was still visible after five.
    while (screen.isVisible() && ticks < 100) {
        screen.tick();
        ++ticks;
    }
    return ticks;
}

TEST(TimedScreens, CloseThemselvesAtTheirTick) {
    testsupport::enterSampleCd();
    EXPECT_EQ(ticksUntilClosed<LogoScreen>(), 6);
    EXPECT_EQ(ticksUntilClosed<ClosingScreen>(), 21);
}

TEST(TimedScreens, ClicksAndKeys) {
    testsupport::enterSampleCd();
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
        bool closes;
    } cases[] = {
        {"left click",
         [](QWidget* w) {
             QTest::mouseClick(w, Qt::LeftButton, {}, {50, 50});
         },
         true},
        {"right click",
         [](QWidget* w) {
             QTest::mouseClick(w, Qt::RightButton, {}, {50, 50});
         },
         false},
        {"space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, true},
        {"letter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }, true},
        {"escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, true},
        {"arrow", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left); }, false},
        {"function key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F5); }, false},
        {"shift alone", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Shift); }, false},
    };
    for (const auto& c : cases) {
        LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
        LogoScreen logo(context);
        logo.show();
        c.act(&logo);
        // Both screens share one expectation per input, and each is built anew for every case,
        // since the input before may have closed it.
        EXPECT_EQ(!logo.isVisible(), c.closes) << "logo, " << c.what;
        ClosingScreen closing(context);
        closing.show();
        c.act(&closing);
        EXPECT_EQ(!closing.isVisible(), c.closes) << "closing screen, " << c.what;
    }
}

TEST(TimedScreens, LogoRestartsItsCountAtEachShowing) {
    testsupport::enterSampleCd();
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    LogoScreen logo(context);
    logo.show();
    logo.tick();
    logo.tick();
    logo.hide();
    EXPECT_FALSE(logo.tickTimer().isActive());
    logo.show();
    // Two ticks were counted before hiding, so 0 here shows that they were not carried over into
    // the second showing.
    EXPECT_EQ(logo.tickCount(), 0);
    EXPECT_TRUE(logo.tickTimer().isActive());
}

} // namespace
