#pragma once

#include <QtGui/qwindowdefs.h>

#include <QSize>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

struct mpv_handle;
struct mpv_render_context;

namespace videoplayer::platform {

class X11FrameOutput;

// Draws a player's pictures into a window without a graphics device: the player renders each
// picture at the video's own size in memory, and a thread of ours enlarges it by repeating
// pixels into an image shared with the display. mpv's own X11 output scales the same picture
// with a general scaler at several times the work.
class SoftwareRenderer {
  public:
    // Starts drawing the player's video output into `window`; the player's "vo" must be
    // "libmpv", set after this succeeds. Null when the window or the player cannot take it.
    // It must go before the player's handle does.
    static std::unique_ptr<SoftwareRenderer> start(mpv_handle* player, WId window);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // The video's display size, once the player knows it; until then pictures are rendered at
    // the window's size.
    void setVideoSize(QSize size);

  private:
    SoftwareRenderer(mpv_render_context* context, std::unique_ptr<X11FrameOutput> output, int wake);
    void run(std::stop_token stop);
    // Renders the next picture into the frame buffer; false when there was none to render.
    bool renderFrame(QSize size);
    void show();

    mpv_render_context* context_;
    std::unique_ptr<X11FrameOutput> output_;
    int wake_;
    std::atomic<std::uint64_t> videoSize_{0};
    // The last picture at the size it was rendered, kept to draw the window again.
    struct FreeDeleter {
        void operator()(std::uint32_t* pixels) const;
    };
    std::unique_ptr<std::uint32_t[], FreeDeleter> frame_;
    std::size_t frameCapacity_ = 0;
    QSize frameSize_;
    std::ptrdiff_t frameStride_ = 0;
    std::jthread thread_;
};

} // namespace videoplayer::platform
