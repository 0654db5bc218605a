/*
 * Drives a main screen built over the sample CD with made-up mouse events and checks the button
 * faces, the clicks, the window's position and the version it stores. The fixture loads both faces
 * of the Levels button through the screen's own context, so a test can tell the state of that
 * button by comparing pictures. Reports outlast a single test and are cleared before a screen is
 * built. The missing picture test uses no fixture, because the file has to be gone before the
 * screen's constructor runs.
 */
#include "launcher/core/settings/settings.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/main_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace launcher;
using namespace launcher::screens;

namespace {

// Compares the pixels: pixmaps loaded separately can look the same and still have different cache
// keys.
bool sameImage(const QPixmap& a, const QPixmap& b) {
    return a.toImage() == b.toImage();
}

class MainScreenTest : public ::testing::Test {
  protected:
    // The CD is entered and the reports cleared before the screen is made, because its constructor
    // already loads pictures and can report a missing one.
    void SetUp() override {
        testsupport::enterSampleCd();
        testsupport::reports().clear();
        main = std::make_unique<MainScreen>(context, nullptr);
        normal = context.loadPicture("images\\fbfinsta.bmp").pixmap();
        pressed = context.loadPicture("images\\fbninsta.bmp").pixmap();
        main->show();
        QCoreApplication::processEvents();
    }
    // Declared before main, so the screen is destroyed before the context it was built from.
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    std::unique_ptr<MainScreen> main;
    QPixmap normal, pressed;
};

TEST_F(MainScreenTest, ShowsEveryButtonWithItsNormalFaceAndWritesTheVersion) {
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
    EXPECT_TRUE(sameImage(main->button(MenuItem::Levels)->picture(), normal));
    EXPECT_EQ(context.versionText, "Demo 1.0");
    EXPECT_EQ(context.quakeDir, "");
    // Reads the value back from the settings file, as the context's own text would not show that
    // it was stored.
    auto store = core::settings::SettingsStore::open(context.places.settingsFile);
    EXPECT_EQ(store.readString("Main", "Version"), "Demo 1.0");
}

// Screen readers read each button by its hint.
TEST_F(MainScreenTest, EveryShownButtonIsNamedByItsHint) {
    const QList<ImageButton*> buttons = main->findChildren<ImageButton*>();
    // Without this, a screen with no buttons would pass the loop unchecked.
    ASSERT_FALSE(buttons.isEmpty());
    for (ImageButton* button : buttons) {
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_EQ(button->accessibleName(), button->toolTip()) << button->objectName().toStdString();
    }
}

TEST_F(MainScreenTest, RightButtonChangesTheFaceAndOpensNothing) {
    ImageButton* b = main->button(MenuItem::Levels);
    QSignalSpy clicks(b, &ImageButton::clicked);
    QTest::mousePress(b, Qt::RightButton, {}, {10, 10});
    EXPECT_TRUE(sameImage(b->picture(), pressed));
    QTest::mouseRelease(b, Qt::RightButton, {}, {10, 10});
    EXPECT_TRUE(sameImage(b->picture(), normal));
    EXPECT_EQ(clicks.count(), 0);
    // A right release away from the button does not reach it.
    QTest::mousePress(b, Qt::RightButton, {}, {10, 10});
    // QTest hands the event to b whatever the position, so the button has to tell from x = 300
    // that the release is not its own.
    QTest::mouseRelease(b, Qt::RightButton, {}, {300, 10});
    EXPECT_TRUE(sameImage(b->picture(), pressed));
}

TEST_F(MainScreenTest, LeftPressMovedOffOpensNothingAndRestoresTheFace) {
    ImageButton* b = main->button(MenuItem::RunQuake);
    QSignalSpy clicks(b, &ImageButton::clicked);
    QTest::mousePress(b, Qt::LeftButton, {}, {10, 10});
    // Unlike the right button, a left release outside, here 40 pixels to the left, does bring the
    // normal face back.
    QTest::mouseRelease(b, Qt::LeftButton, {}, {-40, 10});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(sameImage(b->picture(), context.loadPicture("images\\fbfrun.bmp").pixmap()));
}

TEST_F(MainScreenTest, ClickOpensItsScreenOverTheDraggedMainScreen) {
    InstallScreen install(context);
    // exec runs its own event loop, so the click below returns only once the install screen is
    // closed.
    QObject::connect(main.get(), &MainScreen::levelsChosen, &install, &QDialog::exec);
    main->move(123, 77);
    QPoint seenAt;
    bool pressedWhileOpen = false;
    // Has to be set before the click: it fires inside the dialog's event loop, notes the state
    // while the dialog is open and closes it. Without the close, the test would wait there for
    // ever. The captured locals are still alive then, as the click has not returned.
    QTimer::singleShot(50, [&] {
        seenAt = install.pos();
        pressedWhileOpen = sameImage(main->button(MenuItem::Levels)->picture(), pressed);
        install.close();
    });
    QTest::mouseClick(main->button(MenuItem::Levels), Qt::LeftButton, {}, {20, 10});
    EXPECT_EQ(seenAt, main->pos());
    EXPECT_TRUE(pressedWhileOpen);
    EXPECT_TRUE(sameImage(main->button(MenuItem::Levels)->picture(), normal));
}

TEST_F(MainScreenTest, DraggingTheBackgroundMovesTheWindow) {
    main->move(100, 100);
    QTest::mousePress(main.get(), Qt::LeftButton, {}, {300, 300});
    // Built by hand to carry the left button as held down. The pointer goes from (300, 300) to
    // (340, 320) within the window, so the window moves by (40, 20), from (100, 100) to (140,
    // 120).
    QMouseEvent move(QEvent::MouseMove, QPointF(340, 320), main->mapToGlobal(QPointF(340, 320)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(main.get(), &move);
    // The window has moved under the pointer, so the same local point is now further along on the
    // screen; the release must not move the window again.
    QTest::mouseRelease(main.get(), Qt::LeftButton, {}, {340, 320});
    EXPECT_EQ(main->pos(), QPoint(140, 120));
}

TEST(MainScreenMissingPicture, ReportsTheNameAsWrittenAndGoesOn) {
    testsupport::enterSampleCd();
    fs::path moved = testsupport::makeTempDir("moved") / "fmain.bmp";
    fs::rename("images/fmain.bmp", moved);
    testsupport::reports().clear();
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    MainScreen main(context, nullptr);
    // Put back before the checks, which leaves the sample CD complete for other tests.
    fs::rename(moved, "images/fmain.bmp");
    EXPECT_EQ(testsupport::reports(), QStringList{"Cannot open file images\\fmain.bmp."});
    // The screen is still built, but the version is neither set in the context nor stored, where a
    // complete CD gives "Demo 1.0".
    EXPECT_EQ(context.versionText, "");
    EXPECT_EQ(core::settings::SettingsStore::open(context.places.settingsFile).readString("Main", "Version"),
              "");
}

} // namespace
