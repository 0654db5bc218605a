/*
 * Draws the player's pictures in software on a thread of its own and puts them into an X11 window.
 * start() sets up the output, a wake descriptor and the render context, and starts the thread
 * last. run() sleeps until the player, setVideoSize(), the window's events or the screen saver's
 * due time wake it, then renders a new picture into a kept frame and scales that to the canvas.
 */
#include "videoplayer/platform/software_renderer.h"

#include "videoplayer/core/nearest_scale.h"
#include "videoplayer/platform/x11_frame_output.h"

#include <mpv/render.h>

#include <chrono>
#include <cstdlib>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace videoplayer::platform {
namespace {

using Clock = std::chrono::steady_clock;

// mpv's own outputs reset the screen saver this often.
constexpr auto kScreenSaverPeriod = std::chrono::seconds(10);
// The renderer's fastest paths want rows and memory aligned to this many bytes.
constexpr std::size_t kAlignment = 64;

void notify(int descriptor) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptor, &one, sizeof one);
}

// One read sets the counter back to zero, so several wakes before it cost a single pass; with none
// pending it returns at once, as the descriptor does not block.
void drain(int descriptor) {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t read = ::read(descriptor, &count, sizeof count);
}

// Both lengths share one value, so the drawing thread never pairs a new width with an old height.
// Zero unpacks to an empty size, which stands for "not known".
std::uint64_t packSize(QSize size) {
    return (static_cast<std::uint64_t>(size.width()) << 32) | static_cast<std::uint32_t>(size.height());
}

QSize unpackSize(std::uint64_t packed) {
    return {static_cast<int>(packed >> 32), static_cast<int>(packed & 0xffffffffu)};
}

} // namespace

void SoftwareRenderer::FreeDeleter::operator()(std::uint32_t* pixels) const {
    std::free(pixels);
}

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::start(mpv_handle* player, WId window) {
    std::unique_ptr<X11FrameOutput> output = X11FrameOutput::open(window);
    if (!output)
        return nullptr;
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0)
        return nullptr;
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* context = nullptr;
    // No object owns the descriptor yet, so it is closed by hand here.
    if (mpv_render_context_create(&context, player, params) < 0) {
        ::close(wake);
        return nullptr;
    }
    std::unique_ptr<SoftwareRenderer> renderer(new SoftwareRenderer(context, std::move(output), wake));
    // Started only once the object is complete, since run() uses its members at once.
    renderer->thread_ = std::jthread([r = renderer.get()](std::stop_token stop) { r->run(stop); });
    return renderer;
}

// The callback keeps the address of wake_, so the object must stay in place until the context is
// freed.
SoftwareRenderer::SoftwareRenderer(mpv_render_context* context, std::unique_ptr<X11FrameOutput> output,
                                   int wake)
    : context_(context), output_(std::move(output)), wake_(wake) {
    // Called on the player's threads: it only wakes ours.
    mpv_render_context_set_update_callback(
        context_, [](void* descriptor) { notify(*static_cast<int*>(descriptor)); }, &wake_);
}

// The stop is requested before the wake, so the loop finds it when poll() returns; the join comes
// before the context goes, because run() still uses it.
SoftwareRenderer::~SoftwareRenderer() {
    if (thread_.joinable()) {
        thread_.request_stop();
        notify(wake_);
        thread_.join();
    }
    // Its update callback goes with it, before the descriptor does.
    mpv_render_context_free(context_);
    ::close(wake_);
}

void SoftwareRenderer::setVideoSize(QSize size) {
    videoSize_.store(size.isValid() && !size.isEmpty() ? packSize(size) : 0);
    notify(wake_);
}

void SoftwareRenderer::run(std::stop_token stop) {
    auto screenSaverDue = Clock::now();
    while (!stop.stop_requested()) {
        if (Clock::now() >= screenSaverDue) {
            output_->holdOffScreenSaver();
            screenSaverDue = Clock::now() + kScreenSaverPeriod;
        }
        pollfd waiting[] = {{wake_, POLLIN, 0}, {output_->eventDescriptor(), POLLIN, 0}};
        // Rounded up, so that poll() does not return just short of the due time and spin; held at
        // zero or more, as a negative timeout would wait without end.
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(screenSaverDue - Clock::now());
        ::poll(waiting, 2, static_cast<int>(std::max<std::int64_t>(untilDue.count(), 0)));
        // Drained before the state is read: a wake that comes later leaves the descriptor readable
        // and brings another pass.
        drain(wake_);
        const bool redraw = output_->takeEvents();
        const bool fresh = mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
        const QSize videoSize = unpackSize(videoSize_.load());
        if (fresh &&
            renderFrame(videoSize.isEmpty() ? QSize(output_->canvas().width, output_->canvas().height)
                                            : videoSize)) {
            show();
            mpv_render_context_report_swap(context_);
        } else if (redraw && frame_) {
            show();
        }
    }
}

bool SoftwareRenderer::renderFrame(QSize size) {
    if (size.isEmpty())
        return false;
    // Rounds the row up to whole 64-byte blocks: 186 pixels are 744 bytes and take 768. The total
    // is then a multiple of the alignment too, as aligned_alloc() wants.
    const std::size_t stride =
        (static_cast<std::size_t>(size.width()) * sizeof(std::uint32_t) + kAlignment - 1) / kAlignment *
        kAlignment;
    const std::size_t bytes = stride * static_cast<std::size_t>(size.height());
    // The memory only grows; a smaller picture reuses it.
    if (bytes > frameCapacity_) {
        // The kept picture goes with its memory: a failed render must not leave a redraw
        // showing what the fresh memory held.
        frameSize_ = {};
        frame_.reset(static_cast<std::uint32_t*>(std::aligned_alloc(kAlignment, bytes)));
        frameCapacity_ = frame_ ? bytes : 0;
        if (!frame_)
            return false;
    }
    int dimensions[2] = {size.width(), size.height()};
    char format[] = "bgr0";
    std::size_t strideBytes = stride;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &strideBytes},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame_.get()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(context_, params) < 0)
        return false;
    frameSize_ = size;
    // Kept in pixels, not bytes: 768 bytes become 192.
    frameStride_ = static_cast<std::ptrdiff_t>(stride / sizeof(std::uint32_t));
    return true;
}

// Scales from the kept frame, so a redraw needs no new picture from the player.
void SoftwareRenderer::show() {
    const core::PixelSpan canvas = output_->canvas();
    if (!canvas.pixels)
        return;
    core::scaleNearest({frame_.get(), frameSize_.width(), frameSize_.height(), frameStride_}, canvas);
    output_->present();
}

} // namespace videoplayer::platform
