#include "launcher/close_screen.h"
#include "launcher/logo_screen.h"
#include "tests/support/sample_cd.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace launcher;

namespace {

template <typename T> int ticksUntilClosed() {
    T screen;
    screen.show();
    int ticks = 0;
    while (screen.isVisible() && ticks < 100) {
        screen.Timer1Timer();
        ++ticks;
    }
    return ticks;
}

TEST(TimedScreens, CloseThemselvesAtTheirTick) {
    testsupport::enterSampleCd();
    EXPECT_EQ(ticksUntilClosed<TfLogo>(), 6);
    EXPECT_EQ(ticksUntilClosed<TfClose>(), 21);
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
        TfLogo logo;
        logo.show();
        c.act(&logo);
        EXPECT_EQ(!logo.isVisible(), c.closes) << "logo, " << c.what;
        TfClose closing;
        closing.show();
        c.act(&closing);
        EXPECT_EQ(!closing.isVisible(), c.closes) << "closing screen, " << c.what;
    }
}

TEST(TimedScreens, LogoRestartsItsCountAtEachShowing) {
    testsupport::enterSampleCd();
    TfLogo logo;
    logo.show();
    logo.Timer1Timer();
    logo.Timer1Timer();
    logo.hide();
    EXPECT_FALSE(logo.Timer1.isActive());
    logo.show();
    EXPECT_EQ(logo.tickCount(), 0);
    EXPECT_TRUE(logo.Timer1.isActive());
}

} // namespace
