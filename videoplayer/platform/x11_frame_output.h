#pragma once

#include "videoplayer/core/nearest_scale.h"

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace videoplayer::platform {

// Shows pictures in an X window through an image in memory shared with the display. It holds
// a display connection of its own, so that one thread of its own can draw while the toolkit's
// connection goes on; one thread at a time uses it.
class X11FrameOutput {
  public:
    // Null when the window cannot be drawn into this way: no display, no shared memory (a
    // display on another machine), or a window whose pixels are not 8-bit RGB in 32 bits.
    static std::unique_ptr<X11FrameOutput> open(WId window);
    ~X11FrameOutput();
    X11FrameOutput(const X11FrameOutput&) = delete;
    X11FrameOutput& operator=(const X11FrameOutput&) = delete;

    // Readable when the display has sent something for takeEvents().
    int eventDescriptor() const;
    // Takes what the display sent; true when the window wants drawing again (shown, uncovered
    // or resized).
    bool takeEvents();
    // Where the next picture goes: the window's current size. Empty when the window has none
    // or memory for it could not be had.
    core::PixelSpan canvas();
    // Puts the canvas on the window, and returns once the display has read it.
    void present();
    // Keeps the screen saver from starting; due every few seconds while a video plays.
    void holdOffScreenSaver();

  private:
    X11FrameOutput(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth);
    bool reserve(int width, int height);
    void releaseImage();

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint8_t depth_;
    std::uint32_t gc_ = 0;
    int width_ = 0;
    int height_ = 0;
    // The shared image: its segment, its memory and how many pixels it holds.
    std::uint32_t segment_ = 0;
    std::uint32_t* image_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace videoplayer::platform
