#include "videoplayer/app/play_video.h"

#include "tests/videoplayer/widget/fake_engine.h"

#include <gtest/gtest.h>

namespace {

struct ExitCase {
    const char* name;
    bool fullScreen;
    bool opens;
    int expected;
};

class ExitCode : public ::testing::TestWithParam<ExitCase> {};

// The engine reports the video stopped, so each run ends at its first status poll.
TEST_P(ExitCode, TellsWhetherTheFileOpened) {
    const ExitCase& c = GetParam();
    auto script = std::make_shared<FakeScript>();
    script->running = false;
    script->opens = c.opens;
    videoplayer::core::Options options{2, c.fullScreen, "clip.avi"};
    EXPECT_EQ(videoplayer::app::playVideo(options, fakeFactory(script)), c.expected);
    EXPECT_EQ(script->openedFile, QStringLiteral("clip.avi"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitCode,
                         ::testing::Values(ExitCase{"windowedPlayed", false, true, 0},
                                           ExitCase{"windowedUnopened", false, false, 1},
                                           ExitCase{"fullScreenPlayed", true, true, 0},
                                           ExitCase{"fullScreenUnopened", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class ShownFirst : public ::testing::TestWithParam<bool> {};

// The engine draws into a window already on the screen, so that its first picture shows as it
// is drawn; the window already has its caption, and the windowed one the size of a video that
// states none.
TEST_P(ShownFirst, TheWindowIsOnTheScreenBeforeTheFileOpens) {
    const bool fullScreen = GetParam();
    auto script = std::make_shared<FakeScript>();
    script->running = false;
    videoplayer::core::Options options{2, fullScreen, "clip.avi"};
    EXPECT_EQ(videoplayer::app::playVideo(options, fakeFactory(script)), 0);
    EXPECT_TRUE(script->visibleAtOpen);
    EXPECT_EQ(script->captionAtOpen, QStringLiteral("clip.avi"));
    if (!fullScreen) {
        EXPECT_EQ(script->dialogSizeAtOpen, QSize(640, 480));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ShownFirst, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "fullScreen" : "windowed");
});

} // namespace
