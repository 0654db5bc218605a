/*
 * Checks the windowed player dialog against a fake engine, so no real video is played. Each test
 * makes a FakeScript, builds the dialog on a factory that shares it, and reads back from the
 * script or the dialog what happened; some tests set the script beforehand or change it while the
 * dialog runs. The file is opened during construction, so size, title and opening are checked
 * without showing the dialog. Tests about ending attach a QSignalSpy before open(), so that no
 * finished signal is missed.
 */
#include "videoplayer/dialogs/windowed_dialog.h"

#include "tests/videoplayer/widget/fake_engine.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using videoplayer::dialogs::WindowedDialog;

// Long enough for the first 500 ms status poll, with room for a loaded machine.
constexpr int kPollWaitMs = 3000;

TEST(WindowedDialog, SizesItselfToTheEnlargedVideo) {
    auto script = std::make_shared<FakeScript>();
    WindowedDialog dialog(2, QStringLiteral("clips/intro.avi"), fakeFactory(script));
    // With the factor 2 this is the size of a 160x120 video.
    EXPECT_EQ(dialog.size(), QSize(320, 240));
    ASSERT_NE(dialog.video(), nullptr);
    EXPECT_EQ(dialog.video()->geometry(), QRect(0, 0, 320, 240));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("clips/intro.avi"));
    EXPECT_EQ(script->openedFile, QStringLiteral("clips/intro.avi"));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_FALSE(script->settings.hideCursor);
    EXPECT_TRUE(script->played);
    EXPECT_TRUE(dialog.videoOpened());
}

TEST(WindowedDialog, ResizingStretchesTheVideo) {
    auto script = std::make_shared<FakeScript>();
    WindowedDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
    dialog.show();
    dialog.resize(500, 333);
    // Lets the pending resize be handled before the video's geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.video()->geometry(), QRect(0, 0, 500, 333));
    dialog.showMaximized();
    QCoreApplication::processEvents();
    // The maximized size depends on the screen, so the video is compared with the dialog's own
    // area.
    EXPECT_EQ(dialog.video()->geometry(), dialog.rect());
}

TEST(WindowedDialog, EndsWhenTheVideoStops) {
    auto script = std::make_shared<FakeScript>();
    WindowedDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    // 700 ms is past the first 500 ms poll, so at least one poll has found the engine running and
    // left the dialog open.
    QTest::qWait(700);
    EXPECT_TRUE(dialog.isVisible()) << "ended while the video was still running";
    script->running = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kPollWaitMs));
    EXPECT_TRUE(script->closed);
    EXPECT_TRUE(script->windowAliveAtClose) << "the engine must go before its window";
    // Ending also drops the video window, so video() is null from here on.
    EXPECT_EQ(dialog.video(), nullptr);
}

TEST(WindowedDialog, AFileThatDoesNotOpenShowsAnEmptyWindowAndEnds) {
    auto script = std::make_shared<FakeScript>();
    script->opens = false;
    WindowedDialog dialog(3, QStringLiteral("broken.avi"), fakeFactory(script));
    // Without a video size the factor applies to 320x240: 3 x 320 by 3 x 240.
    EXPECT_EQ(dialog.size(), QSize(960, 720));
    EXPECT_FALSE(dialog.videoOpened());
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kPollWaitMs));
}

class EndingKey : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(EndingKey, EndsPlayback) {
    auto script = std::make_shared<FakeScript>();
    WindowedDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QTest::keyClick(&dialog, GetParam());
    // Read with no wait after the key, so the ending comes from the key itself and not from a
    // status poll.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(script->closed);
    // The answer outlives the engine: ending by key must not make an opened file look unopened.
    EXPECT_TRUE(dialog.videoOpened());
}

// Return is on the main keyboard and Enter on the keypad; Qt reports them as different keys.
INSTANTIATE_TEST_SUITE_P(Keys, EndingKey, ::testing::Values(Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter));

TEST(WindowedDialog, OtherKeysDoNothing) {
    auto script = std::make_shared<FakeScript>();
    WindowedDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    QTest::keyClick(&dialog, Qt::Key_Space);
    QTest::keyClick(&dialog, Qt::Key_Q);
    EXPECT_TRUE(finished.isEmpty());
}

TEST(WindowedDialog, TheCloseBoxEndsPlayback) {
    auto script = std::make_shared<FakeScript>();
    WindowedDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    dialog.close();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(script->closed);
}

TEST(WindowedDialog, WithoutAVideoWindowItWaitsForTheUser) {
    auto script = std::make_shared<FakeScript>();
    script->makeNone = true;
    WindowedDialog dialog(2, QStringLiteral("a.avi"), fakeFactory(script));
    EXPECT_EQ(dialog.video(), nullptr);
    EXPECT_FALSE(dialog.videoOpened());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reelix"));
    EXPECT_EQ(dialog.size(), QSize(282, 236));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    // Long enough for two 500 ms polls, had they been started.
    QTest::qWait(1200);
    EXPECT_TRUE(finished.isEmpty()) << "no status poll without a video window";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(finished.size(), 1);
}

// Where it opens, with or without a video window: the screen's top-left corner, not
// where the window system would centre a dialog.
TEST(WindowedDialog, OpensAtTheScreensTopLeftCorner) {
    for (bool withVideo : {true, false}) {
        auto script = std::make_shared<FakeScript>();
        script->makeNone = !withVideo;
        WindowedDialog dialog(1, QStringLiteral("a.avi"), fakeFactory(script));
        dialog.show();
        EXPECT_EQ(dialog.pos(), QPoint(0, 0)) << "with a video window: " << withVideo;
    }
}

} // namespace
