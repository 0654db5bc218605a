/*
 * Draws 32-bit pictures into an existing X window through a System V shared memory segment, over
 * an xcb connection of its own. Opening checks that the window's pixel layout matches the
 * renderer's, so a picture goes out without conversion. After that, takeEvents() tracks the
 * window's size, canvas() hands out memory of that size and present() has the display copy it.
 * present() reads the current size again, so takeEvents() must not run between canvas() and
 * present().
 */
#include "videoplayer/platform/x11_frame_output.h"

#include "videoplayer/platform/window_system.h"

#include <xcb/screensaver.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace videoplayer::platform {
namespace {

// xcb allocates replies and errors with malloc, so they are released with free and not delete.
template <typename Reply> struct ReplyDeleter {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, ReplyDeleter<Reply>>;

// The window's visual is true colour with red, green and blue in the low three bytes of a
// 32-bit pixel, in this machine's byte order: the renderer's "bgr0" as it is.
bool takesBgr0(xcb_connection_t* connection, xcb_visualid_t visual, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto order =
        std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != order)
        return false;
    // Depth counts the colour bits, not the storage: depth 24 may be stored in 32 bits, which
    // passes, or packed in 24, which does not.
    bool wholeWords = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            wholeWords = f.data->bits_per_pixel == 32;
    if (!wholeWords)
        return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return d.data->depth == depth && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
    return false;
}

bool hasExtension(xcb_connection_t* connection, xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, extension);
    // xcb caches this answer and owns it, so it is not freed here.
    return data && data->present;
}

} // namespace

std::unique_ptr<X11FrameOutput> X11FrameOutput::open(WId window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that object must be disconnected too.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const auto id = static_cast<xcb_window_t>(window);
    // Watched before its size is asked: a resize in between still comes as an event.
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Event masks are kept per client, so this leaves the toolkit's own selection on the window
    // alone.
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &events);
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!geometry || !attributes || !hasExtension(connection, &xcb_shm_id) ||
        !takesBgr0(connection, attributes->visual, geometry->depth)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // From here the output owns the connection, and its destructor closes it if reserve() fails.
    std::unique_ptr<X11FrameOutput> output(new X11FrameOutput(connection, id, geometry->depth));
    output->width_ = geometry->width;
    output->height_ = geometry->height;
    // A display that refuses the memory (another machine's, or a sandboxed one) cannot be used.
    if (!output->reserve(output->width_, output->height_))
        return nullptr;
    return output;
}

X11FrameOutput::X11FrameOutput(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth)
    : connection_(connection), window_(window), depth_(depth) {
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // The display lifts this when the connection closes.
    if (hasExtension(connection_, &xcb_screensaver_id))
        xcb_screensaver_suspend(connection_, 1);
}

X11FrameOutput::~X11FrameOutput() {
    // Detaching needs the connection, so it comes before the disconnect.
    releaseImage();
    xcb_disconnect(connection_);
}

int X11FrameOutput::eventDescriptor() const {
    // Events read in while waiting for a reply sit in xcb's queue and no longer make the
    // descriptor readable; takeEvents() finds them there.
    return xcb_get_file_descriptor(connection_);
}

bool X11FrameOutput::takeEvents() {
    bool redraw = false;
    // Drains the queue without blocking; each event is ours to free.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client, so it is masked off.
        switch (event->response_type & 0x7f) {
        case XCB_EXPOSE:
            redraw = true;
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            // A move also arrives as this event; with the size unchanged it asks for no redraw.
            if (configure->window == window_ &&
                (configure->width != width_ || configure->height != height_)) {
                width_ = configure->width;
                height_ = configure->height;
                redraw = true;
            }
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    return redraw;
}

core::PixelSpan X11FrameOutput::canvas() {
    if (!reserve(width_, height_))
        return {};
    // Rows are packed with no padding, the same layout that present() describes to the display.
    return {image_, width_, height_, width_};
}

void X11FrameOutput::present() {
    if (!image_ || width_ <= 0 || height_ <= 0)
        return;
    const auto w = static_cast<std::uint16_t>(width_), h = static_cast<std::uint16_t>(height_);
    xcb_shm_put_image(connection_, window_, gc_, w, h, 0, 0, w, h, 0, 0, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      segment_, 0);
    // The display reads the image as it handles the request: once it has, the memory may take
    // the next picture.
    waitForDisplay(connection_);
}

void X11FrameOutput::holdOffScreenSaver() {
    xcb_force_screen_saver(connection_, XCB_SCREEN_SAVER_RESET);
    // No reply is awaited here, so without the flush the request could stay in the buffer.
    xcb_flush(connection_);
}

bool X11FrameOutput::reserve(int width, int height) {
    // Widened before multiplying, so the product is not computed in int.
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels == 0)
        return false;
    // The segment grows but does not shrink: after 1920x1080 (2073600 pixels), 1280x720 (921600)
    // reuses it.
    if (pixels <= capacity_)
        return true;
    // The old image goes first, so if a later step fails image_ is null and present() does
    // nothing.
    releaseImage();
    const int id = shmget(IPC_PRIVATE, pixels * sizeof(std::uint32_t), IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    // Waits for the display's answer, so it has attached or refused before the id is marked for
    // removal.
    ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
        connection_, xcb_shm_attach_checked(connection_, segment, static_cast<std::uint32_t>(id), 0)));
    // Marked for removal at once: it goes when both sides have let go, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // This was the last attachment, so the segment already marked for removal is freed here.
        shmdt(memory);
        return false;
    }
    segment_ = segment;
    image_ = static_cast<std::uint32_t*>(memory);
    capacity_ = pixels;
    return true;
}

void X11FrameOutput::releaseImage() {
    if (!image_)
        return;
    xcb_shm_detach(connection_, segment_);
    // The detach must reach the display before the memory goes.
    waitForDisplay(connection_);
    shmdt(image_);
    image_ = nullptr;
    capacity_ = 0;
}

} // namespace videoplayer::platform
