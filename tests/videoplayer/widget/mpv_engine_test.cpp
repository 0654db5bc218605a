#include "videoplayer/platform/mpv_engine.h"

#include "tests/common/core/scratch_folder.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// A mapped window of the X display named by DISPLAY for the engine to draw into.
class XWindow {
  public:
    XWindow() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_.get()))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data;
        id_ = xcb_generate_id(connection_.get());
        xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, id_, screen->root, 0, 0, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection_.get(), id_);
        std::free(
            xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr));
    }
    bool open() const { return id_ != 0; }
    WId id() const { return id_; }

  private:
    std::unique_ptr<xcb_connection_t, XcbDisconnect> connection_;
    xcb_window_t id_ = 0;
};

// A short video of `size` and `seconds` made by ffmpeg.
fs::path makeVideo(const fs::path& file, const char* size, int seconds) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=" + std::string(size) +
        ":rate=10:duration=" + std::to_string(seconds) + " -c:v cinepak '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return file;
}

// The engine started early on one file, and then asked by its window for another, plays
// that other one to its end: the first file's end, held at its tracks, is not taken for it.
class MpvEngine : public ScratchFolder {};

TEST_F(MpvEngine, PlaysAnotherFileThanTheOneItStartedOn) {
    XWindow window;
    if (!window.open())
        GTEST_SKIP() << "no X display";
    const fs::path first = makeVideo(folder_ / "first.avi", "160x120", 1);
    const fs::path second = makeVideo(folder_ / "second.avi", "96x64", 2);

    videoplayer::platform::EngineFactory factory =
        videoplayer::platform::startMpvEngine(QString::fromStdString(first.string()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the first file reaches its tracks
    std::unique_ptr<videoplayer::platform::VideoEngine> engine = factory(window.id(), {});
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->open(QString::fromStdString(second.string())));
    EXPECT_EQ(engine->nativeSize(), QSize(96, 64));
    const auto start = Clock::now();
    engine->play();
    while (engine->running() && Clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1500)) << "played to the second file's end";
}

} // namespace
