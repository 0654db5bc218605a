/*
 * Drives FullScreenDialog with a fake engine and checks its placement, the hidden cursor and how
 * it ends. The script must be set before the dialog is made, since the constructor already opens
 * the file and starts playing; running is changed later to end the video. The override cursor
 * belongs to the whole application, so each test has to leave none behind for the next.
 */
#include "videoplayer/dialogs/fullscreen_dialog.h"

#include "tests/videoplayer/widget/fake_engine.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using videoplayer::dialogs::FullScreenDialog;

bool cursorHidden() {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BlankCursor;
}

TEST(FullScreenDialog, CentresTheEnlargedVideoOnABlackScreen) {
    auto script = std::make_shared<FakeScript>();
    FullScreenDialog dialog(3, QStringLiteral("a.avi"), fakeFactory(script));
    const QRect screen = dialog.screen()->geometry();
    EXPECT_EQ(dialog.geometry(), screen);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::black));
    ASSERT_NE(dialog.video(), nullptr);
    // The fake's 160 x 120 at factor 3 is 480 x 360.
    EXPECT_EQ(dialog.video()->geometry(),
              QRect((screen.width() - 480) / 2, (screen.height() - 360) / 2, 480, 360));
    EXPECT_TRUE(script->settings.hideCursor);
    EXPECT_TRUE(script->played);
}

TEST(FullScreenDialog, AVideoLargerThanTheScreenIsCutOnBothSides) {
    auto script = std::make_shared<FakeScript>();
    FullScreenDialog probe(1, QStringLiteral("a.avi"), fakeFactory(script));
    const QSize screen = probe.screen()->geometry().size();
    probe.done(0);
    // Half the screen plus a little, times 4, is more than the screen: 800 wide gives 403, then
    // 1612, and a left edge of (800 - 1612) / 2 = -406.
    script->size = QSize(screen.width() / 2 + 3, screen.height() / 2 + 5);
    FullScreenDialog dialog(4, QStringLiteral("a.avi"), fakeFactory(script));
    const QRect video = dialog.video()->geometry();
    EXPECT_EQ(video.size(), script->size * 4);
    EXPECT_LT(video.left(), 0);
    EXPECT_LT(video.top(), 0);
    EXPECT_EQ(video.left(), (screen.width() - video.width()) / 2);
    EXPECT_EQ(video.top(), (screen.height() - video.height()) / 2);
}

TEST(FullScreenDialog, HidesTheCursorWhilePlayingAndShowsItAgain) {
    ASSERT_FALSE(cursorHidden());
    auto script = std::make_shared<FakeScript>();
    {
        FullScreenDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
        dialog.open();
        EXPECT_TRUE(cursorHidden());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(script->closed);
        EXPECT_FALSE(cursorHidden()) << "Esc must show the cursor again";
    }
    // Override cursors form a stack, so null here means that each one set was also taken off,
    // including any left to the destructor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "hidden and shown exactly once";
}

TEST(FullScreenDialog, ShowsTheCursorAgainWhenTheVideoEnds) {
    auto script = std::make_shared<FakeScript>();
    FullScreenDialog dialog(2, QStringLiteral("a.avi"), fakeFactory(script));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    script->running = false;
    // Runs the event loop until the dialog notices the change, for up to three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 3000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FullScreenDialog, AFileThatDoesNotOpenEndsAtTheFirstPoll) {
    auto script = std::make_shared<FakeScript>();
    script->opens = false;
    FullScreenDialog dialog(1, QStringLiteral("missing.avi"), fakeFactory(script));
    EXPECT_FALSE(dialog.videoOpened());
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 3000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FullScreenDialog, WithoutAVideoWindowItShowsBareInTheCornerAndKeepsTheCursor) {
    auto script = std::make_shared<FakeScript>();
    script->makeNone = true;
    FullScreenDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
    dialog.show();
    // No engine means no video size to work from, so a fixed 186 x 94 at the top left is expected.
    EXPECT_EQ(dialog.geometry(), QRect(0, 0, 186, 94));
    EXPECT_FALSE(cursorHidden());
}

} // namespace
