#include "launcher/main_screen.h"
#include "launcher/sound_start.h"
#include "tests/support/sample_cd.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using launcher::TfMain;
using launcher::platform::PlayerMode;

namespace {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class PlayCueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::enterSampleCd();
        main = std::make_unique<TfMain>(nullptr);
    }
    launcher::platform::CuePlayer& player() { return main->mediaPlayer(); }
    std::unique_ptr<TfMain> main;
};

TEST_F(PlayCueTest, RepeatedCueGoesOnFromWhereItWas) {
    main->PlayCue("guncock.wav"); // 0.45 s long
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    sleepMs(150);
    size_t reached = player().position();
    EXPECT_GT(reached, 0u);
    main->PlayCue("guncock.wav");
    EXPECT_EQ(player().openCount(), 1);
    EXPECT_GE(player().position(), reached);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
}

TEST_F(PlayCueTest, CueThatRanToItsEndStartsAgain) {
    main->PlayCue("guncock.wav");
    for (int i = 0; i < 100 && player().mode() == PlayerMode::Playing; ++i)
        sleepMs(20);
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), player().length());
    main->PlayCue("guncock.wav");
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    EXPECT_LT(player().position(), player().length() / 2);
    EXPECT_EQ(player().openCount(), 1);
}

TEST_F(PlayCueTest, ADifferentCueCutsTheFirstAndStartsFromItsBeginning) {
    main->PlayCue("dsight.wav");
    sleepMs(120);
    main->PlayCue("ric3.wav");
    EXPECT_EQ(player().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(player().openCount(), 2);
    EXPECT_LT(player().position(), player().length() / 2);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
}

TEST_F(PlayCueTest, AMissingCueReplaysTheLastOneOpened) {
    main->PlayCue("talk.wav");
    main->PlayCue("no-such-cue.wav");
    EXPECT_EQ(player().fileName(), "sounds\\talk.wav");
    EXPECT_EQ(player().openCount(), 1);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
}

TEST_F(PlayCueTest, AMissingFirstCueIsSilent) {
    EXPECT_NO_THROW(main->PlayCue("no-such-cue.wav"));
    EXPECT_EQ(player().mode(), PlayerMode::NotReady);
}

// Cues asked for while the sound system starts wait for it, then play in order, so the
// player ends as if each had played at once.
TEST_F(PlayCueTest, CuesBeforeTheSoundIsReadyPlayInOrderOnceItIs) {
    launcher::SoundStart sound;
    main->waitForSound(&sound);
    main->PlayCue("talk.wav");
    main->PlayCue("no-such-cue.wav");
    main->PlayCue("ric3.wav");
    EXPECT_EQ(player().openCount(), 0);
    EXPECT_EQ(player().mode(), PlayerMode::NotReady);

    QSignalSpy ready(&sound, &launcher::SoundStart::ready);
    sound.begin();
    sound.begin();
    ASSERT_TRUE(ready.wait(5000));
    EXPECT_TRUE(sound.isReady());
    EXPECT_EQ(player().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(player().openCount(), 2);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);

    main->PlayCue("ric3.wav");
    EXPECT_EQ(player().openCount(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.count(), 1);
}

TEST(SoundStart, EndsCleanlyWhetherBegunOrNot) {
    { launcher::SoundStart never; }
    {
        launcher::SoundStart dropped;
        dropped.begin(); // gone before its ready() could be delivered
    }
    QCoreApplication::processEvents();
}

} // namespace
