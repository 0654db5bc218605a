/*
 * Plays cues through LauncherContext::playCue and reads the result off the cue player: its mode,
 * position, file name and the number of files it has opened. The open count tells a cue that was
 * resumed or replayed from one opened afresh. Playback runs in real time, so the tests sleep or
 * poll between calls. The later tests put a SoundStart in front of the player: it is told to hold
 * the cues, then begun, and its ready() signal arrives through the Qt event loop.
 */
#include "launcher/app/sound_start.h"
#include "launcher/screens/launcher_context.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using launcher::app::SoundStart;
using launcher::platform::PlayerMode;
using launcher::screens::LauncherContext;

namespace {

// Blocks the thread and runs no Qt events meanwhile.
void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Each test gets its own context and with it a new player, so open counts start from zero.
class PlayCueTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::enterSampleCd(); }
    launcher::platform::CuePlayer& player() { return context.cues.player(); }
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
};

TEST_F(PlayCueTest, RepeatedCueGoesOnFromWhereItWas) {
    context.playCue("guncock.wav"); // 0.45 s long
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    sleepMs(150);
    size_t reached = player().position();
    EXPECT_GT(reached, 0u);
    context.playCue("guncock.wav");
    EXPECT_EQ(player().openCount(), 1);
    EXPECT_GE(player().position(), reached);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
}

TEST_F(PlayCueTest, CueThatRanToItsEndStartsAgain) {
    context.playCue("guncock.wav");
    // Polls for at most 100 * 20 ms = 2 s, well over the cue's 0.45 s, so a cue that never ends
    // fails the next check instead of hanging the run.
    for (int i = 0; i < 100 && player().mode() == PlayerMode::Playing; ++i)
        sleepMs(20);
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), player().length());
    context.playCue("guncock.wav");
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    // Time passes between the call and this reading, so the position is only required to be in the
    // first half, not zero.
    EXPECT_LT(player().position(), player().length() / 2);
    EXPECT_EQ(player().openCount(), 1);
}

TEST_F(PlayCueTest, ADifferentCueCutsTheFirstAndStartsFromItsBeginning) {
    context.playCue("dsight.wav");
    sleepMs(120);
    context.playCue("ric3.wav");
    EXPECT_EQ(player().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(player().openCount(), 2);
    EXPECT_LT(player().position(), player().length() / 2);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
}

TEST_F(PlayCueTest, AMissingCueReplaysTheLastOneOpened) {
    context.playCue("talk.wav");
    context.playCue("no-such-cue.wav");
    EXPECT_EQ(player().fileName(), "sounds\\talk.wav");
    // The failed cue does not count as an open and leaves talk.wav loaded, which is what gets
    // replayed.
    EXPECT_EQ(player().openCount(), 1);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
}

TEST_F(PlayCueTest, AMissingFirstCueIsSilent) {
    EXPECT_NO_THROW(context.playCue("no-such-cue.wav"));
    EXPECT_EQ(player().mode(), PlayerMode::NotReady);
}

// Cues asked for while the sound system starts wait for it, then play in order, so the
// player ends as if each had played at once.
TEST_F(PlayCueTest, CuesBeforeTheSoundIsReadyPlayInOrderOnceItIs) {
    SoundStart sound;
    sound.holdUntilReady(context.cues);
    context.playCue("talk.wav");
    context.playCue("no-such-cue.wav");
    context.playCue("ric3.wav");
    EXPECT_EQ(player().openCount(), 0);
    EXPECT_EQ(player().mode(), PlayerMode::NotReady);

    // Watches from before begin(), so that every ready() is counted.
    QSignalSpy ready(&sound, &SoundStart::ready);
    sound.begin();
    // A second begin() must not start again or signal twice; the count of ready() at the end
    // checks it.
    sound.begin();
    ASSERT_TRUE(ready.wait(5000));
    EXPECT_TRUE(sound.isReady());
    EXPECT_EQ(player().fileName(), "sounds\\ric3.wav");
    // One open for talk.wav and one for ric3.wav; the missing cue between them adds none.
    EXPECT_EQ(player().openCount(), 2);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);

    context.playCue("ric3.wav");
    EXPECT_EQ(player().openCount(), 2);
    // Gives a second ready(), were one queued, the chance to arrive before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.count(), 1);
}

TEST(SoundStart, EndsCleanlyWhetherBegunOrNot) {
    { SoundStart never; }
    {
        SoundStart dropped;
        dropped.begin(); // gone before its ready() could be delivered
    }
    // Anything still queued for the dropped start is delivered here, after the object is gone.
    QCoreApplication::processEvents();
    // A start dropped on the way leaves the sound system to the next one.
    SoundStart next;
    QSignalSpy ready(&next, &SoundStart::ready);
    next.begin();
    ASSERT_TRUE(ready.wait(5000));
    EXPECT_TRUE(next.isReady());
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.count(), 1);
}

} // namespace
