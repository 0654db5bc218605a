/*
 * Feeds PlaybackState the engine's events by hand, in different orders, and checks three answers:
 * settled, opened and running. A start must come first for idle to count as the end, and whether
 * the file loaded before the end separates a finished video from a failed open.
 */
#include "videoplayer/core/playback_state.h"

#include <gtest/gtest.h>

namespace {

using videoplayer::core::PlaybackState;

TEST(PlaybackState, IdleBeforeTheFileStartsIsNotTheEnd) {
    PlaybackState state;
    state.idleChanged(true);
    EXPECT_FALSE(state.settled());
    state.fileStarted();
    state.idleChanged(false);
    state.fileLoaded();
    EXPECT_TRUE(state.opened());
    EXPECT_TRUE(state.running());
}

TEST(PlaybackState, IdleAfterTheStartEndsPlayback) {
    PlaybackState state;
    state.fileStarted();
    state.fileLoaded();
    state.idleChanged(true);
    EXPECT_TRUE(state.opened());
    EXPECT_FALSE(state.running());
}

TEST(PlaybackState, EndOfFileEndsPlayback) {
    PlaybackState state;
    state.fileStarted();
    state.fileLoaded();
    state.fileEnded();
    EXPECT_TRUE(state.opened());
    EXPECT_FALSE(state.running());
}

TEST(PlaybackState, EndingBeforeLoadingIsAFailedOpen) {
    PlaybackState state;
    state.fileStarted();
    state.fileEnded();
    // A failed open counts as settled too, so waiting for settled ends in this case.
    EXPECT_TRUE(state.settled());
    EXPECT_FALSE(state.opened());
    EXPECT_FALSE(state.running());
}

TEST(PlaybackState, NothingHeardIsNotSettled) {
    PlaybackState state;
    state.fileStarted();
    EXPECT_FALSE(state.settled());
    EXPECT_FALSE(state.running());
}

} // namespace
