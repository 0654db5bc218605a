#include "videoplayer/platform/mpv_engine.h"

#include "videoplayer/core/layout.h"
#include "videoplayer/core/playback_state.h"
#include "videoplayer/platform/software_renderer.h"

#include <QFile>
#include <QFileInfo>

#include <mpv/client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace videoplayer::platform {
namespace {

using Clock = std::chrono::steady_clock;

// A local file opens in well under a second; a file that has not loaded by then counts as unplayable.
constexpr auto kOpenTimeout = std::chrono::seconds(10);
// The display size is known once the video output is set up for the first picture: a second or
// two on a loaded machine. The bound only keeps a video the output never takes from holding the
// dialog back for ever.
constexpr auto kVideoOutputTimeout = std::chrono::seconds(10);

// Reply ids of the dropped-frame counters, observed only when REELIX_STATS asks for them.
constexpr uint64_t kDropsReply = 1;
constexpr uint64_t kDecoderDropsReply = 2;
// The hook that holds a file opened before its window exists until the window is known.
constexpr uint64_t kPreloadedReply = 3;
// The display size, which the software renderer draws at.
constexpr uint64_t kDisplayWidthReply = 4;
constexpr uint64_t kDisplayHeightReply = 5;

struct MpvDeleter {
    void operator()(mpv_handle* handle) const { mpv_terminate_destroy(handle); }
};
using MpvHandle = std::unique_ptr<mpv_handle, MpvDeleter>;

// The name is a file, never a URL or a player protocol.
QByteArray filePath(const QString& file) {
    return QFile::encodeName(QFileInfo(file).absoluteFilePath());
}

MpvHandle makeHandle();
bool hasRenderNode();

class MpvEngine final : public VideoEngine {
  public:
    explicit MpvEngine(MpvHandle handle) : mpv_(std::move(handle)) {}
    ~MpvEngine() override { close(); }

    // Starts loading `file` before there is a window: the file opens and is read up to its
    // tracks, and waits there until open() names the same file.
    bool preload(const QString& file) {
        const QByteArray path = filePath(file);
        const char* command[] = {"loadfile", path.constData(), nullptr};
        if (mpv_command(mpv_.get(), command) < 0)
            return false;
        preloaded_ = path;
        return true;
    }

    // The window the output draws into; set before the output exists.
    bool attach(WId wid, const EngineSettings& settings) {
        wid_ = wid;
        settings_ = settings;
        // Without a graphics device our own renderer draws, straight into the toolkit's window,
        // whose cursor is the toolkit's; it holds off the screen saver itself. Where it cannot,
        // mpv's X11 output draws, in a window of its own inside ours.
        if (!hasRenderNode())
            renderer_ = SoftwareRenderer::start(mpv_.get(), wid);
        if (renderer_)
            return mpv_set_property_string(mpv_.get(), "vo", "libmpv") >= 0;
        int64_t window = static_cast<int64_t>(wid);
        return mpv_set_property(mpv_.get(), "wid", MPV_FORMAT_INT64, &window) >= 0 &&
               mpv_set_property_string(mpv_.get(), "cursor-autohide",
                                       settings.hideCursor ? "always" : "no") >= 0;
    }

    bool open(const QString& file) override {
        const QByteArray path = filePath(file);
        // Held at another file's tracks: its end would be taken for this file's.
        if (!preloaded_.isEmpty() && path != preloaded_ && !restart())
            return false;
        if (path != preloaded_) {
            const char* command[] = {"loadfile", path.constData(), nullptr};
            if (mpv_command(mpv_.get(), command) < 0)
                return false;
        }
        preloaded_.clear();
        // The window is there: a file held before its tracks may go on.
        windowKnown_ = true;
        if (heldHook_) {
            mpv_hook_continue(mpv_.get(), *heldHook_);
            heldHook_.reset();
        }
        const auto deadline = Clock::now() + kOpenTimeout;
        while (!state_.settled() && waitEvent(deadline)) {
        }
        if (!state_.opened()) {
            stopDevice();
            return false;
        }
        open_ = true;
        size_ = readSize();
        return true;
    }

    QSize nativeSize() const override { return size_; }

    void play() override {
        if (open_)
            mpv_set_property_string(mpv_.get(), "pause", "no");
    }

    bool running() override {
        while (true) {
            const mpv_event* event = mpv_wait_event(mpv_.get(), 0);
            if (event->event_id == MPV_EVENT_NONE)
                break;
            handle(*event);
        }
        return open_ && state_.running();
    }

    void close() override {
        if (!open_)
            return;
        if (std::getenv("REELIX_STATS"))
            printStats();
        stopDevice();
        open_ = false;
    }

  private:
    // A fresh engine in place of this one, on the same window.
    bool restart() {
        // The renderer belongs to the handle it was made for, and goes first.
        renderer_.reset();
        MpvHandle fresh = makeHandle();
        if (!fresh)
            return false;
        mpv_ = std::move(fresh);
        state_ = {};
        displaySize_ = {};
        outputReady_ = false;
        heldHook_.reset();
        preloaded_.clear();
        return attach(wid_, settings_);
    }

    void stopDevice() {
        const char* command[] = {"stop", nullptr};
        mpv_command(mpv_.get(), command);
    }

    // Waits for one event until the deadline; false once it has passed.
    bool waitEvent(Clock::time_point deadline) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        handle(*mpv_wait_event(mpv_.get(), left));
        return true;
    }

    void handle(const mpv_event& event) {
        switch (event.event_id) {
        case MPV_EVENT_HOOK: {
            const uint64_t id = static_cast<const mpv_event_hook*>(event.data)->id;
            if (windowKnown_)
                mpv_hook_continue(mpv_.get(), id);
            else
                heldHook_ = id;
            break;
        }
        case MPV_EVENT_START_FILE:
            state_.fileStarted();
            break;
        case MPV_EVENT_FILE_LOADED:
            state_.fileLoaded();
            break;
        case MPV_EVENT_END_FILE:
            state_.fileEnded();
            break;
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            if (property->format == MPV_FORMAT_FLAG && std::strcmp(property->name, "idle-active") == 0)
                state_.idleChanged(*static_cast<const int*>(property->data) != 0);
            else if (property->format == MPV_FORMAT_FLAG && std::strcmp(property->name, "vo-configured") == 0)
                outputReady_ = *static_cast<const int*>(property->data) != 0;
            else if (property->format == MPV_FORMAT_INT64 && event.reply_userdata == kDropsReply)
                outputDrops_ = *static_cast<const int64_t*>(property->data);
            else if (property->format == MPV_FORMAT_INT64 && event.reply_userdata == kDecoderDropsReply)
                decoderDrops_ = *static_cast<const int64_t*>(property->data);
            else if (event.reply_userdata == kDisplayWidthReply ||
                     event.reply_userdata == kDisplayHeightReply)
                displaySizeChanged(*property, event.reply_userdata == kDisplayWidthReply);
            break;
        }
        default:
            break;
        }
    }

    bool readPair(const char* width, const char* height, QSize& size) {
        int64_t w = 0, h = 0;
        if (mpv_get_property(mpv_.get(), width, MPV_FORMAT_INT64, &w) < 0 ||
            mpv_get_property(mpv_.get(), height, MPV_FORMAT_INT64, &h) < 0 || w <= 0 || h <= 0)
            return false;
        size = QSize(int(w), int(h));
        return true;
    }

    // The display size (aspect applied) once the video output is set up; the container's size
    // if that does not come; the empty window's size for a file without a picture.
    // The X11 output watches our window's structure and takes its MapNotify for its own: our
    // window mapped while the output sets up leaves it believing its window mapped, and it never
    // maps it, so the whole video stays black. Our window is therefore mapped before the file is
    // loaded, or not until this wait is over. The video-reconfig event does not mark the end of
    // the setup: it also comes as the decoder's filters are set up, before the output is.
    QSize readSize() {
        QSize size = core::kEmptyVideoSize;
        if (!readPair("width", "height", size))
            return size;
        const auto deadline = Clock::now() + kVideoOutputTimeout;
        while (!outputReady_ && state_.running() && waitEvent(deadline)) {
        }
        readPair("dwidth", "dheight", size);
        return size;
    }

    void displaySizeChanged(const mpv_event_property& property, bool width) {
        const int value = property.format == MPV_FORMAT_INT64
                              ? static_cast<int>(*static_cast<const int64_t*>(property.data))
                              : 0;
        (width ? displaySize_.rwidth() : displaySize_.rheight()) = value;
        if (renderer_)
            renderer_->setVideoSize(displaySize_);
    }

    // The counters vanish with the file, so the last values seen are kept.
    void printStats() {
        running();
        std::fprintf(stderr, "reelix: dropped frames %lld (decoder %lld)\n",
                     static_cast<long long>(outputDrops_), static_cast<long long>(decoderDrops_));
    }

    MpvHandle mpv_;
    WId wid_ = 0;
    EngineSettings settings_;
    core::PlaybackState state_;
    QByteArray preloaded_;
    bool windowKnown_ = false;
    std::optional<uint64_t> heldHook_;
    bool open_ = false;
    bool outputReady_ = false;
    QSize size_ = core::kEmptyVideoSize;
    int64_t outputDrops_ = 0;
    int64_t decoderDrops_ = 0;
    QSize displaySize_;
    // After the handle: it must go first.
    std::unique_ptr<SoftwareRenderer> renderer_;
};

bool hasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

// "gpu" refuses software OpenGL, and probing it there costs most of a second before the
// first picture; a machine without a render node has nothing else, so "x11" draws at once
// where our own renderer cannot.
const char* videoOutput() {
    return hasRenderNode() ? "gpu,x11" : "x11";
}

// An mpv handle set up for these videos but not yet given a window; null when none can be made.
MpvHandle makeHandle() {
    MpvHandle mpv(mpv_create());
    if (!mpv)
        return nullptr;
    const char* const options[][2] = {
        {"vo", videoOutput()},
        // The window is an X11 window, also under XWayland.
        {"gpu-context", "x11egl,x11,x11vk"},
        {"keepaspect", "no"},
        // Enlarged by repeating pixels, as these videos were made to be shown: truer at twice the
        // size than a smoothing filter, and a fraction of its work in software.
        {"zimg-scaler", "point"},
        {"sws-scaler", "point"},
        {"scale", "nearest"},
        // The usual sound servers, then silence: probing further ones only delays the first picture.
        {"ao", "pipewire,pulse,alsa"},
        {"audio-fallback-to-null", "yes"},
        {"stop-screensaver", "yes"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},
        {"idle", "yes"},
        // Playing starts as the file loads: a paused start holds the first picture back until the
        // sound output is primed after the unpause, a fifth of a second on this machine.
        {"pause", "no"},
        {"config", "no"},
        {"load-scripts", "no"},
        // The built-in scripts: each starts an interpreter, and the console measures text with
        // the fonts, a fontconfig set-up of tens of milliseconds while the file opens.
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"audio-display", "no"},
        // Nothing is ever written over the video: no font scan for subtitles.
        {"sub-font-provider", "none"},
    };
    // An option this build lacks (scripting, say) is left at its default.
    for (const auto& [name, value] : options)
        mpv_set_option_string(mpv.get(), name, value);
    // REELIX_DEBUG: the engine's own log on stderr, for a file that will not play.
    if (std::getenv("REELIX_DEBUG")) {
        mpv_set_option_string(mpv.get(), "terminal", "yes");
        mpv_set_option_string(mpv.get(), "msg-level", "all=v");
        mpv_set_option_string(mpv.get(), "msg-time", "yes");
    }
    if (mpv_initialize(mpv.get()) < 0)
        return nullptr;
    mpv_observe_property(mpv.get(), 0, "idle-active", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv.get(), 0, "vo-configured", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv.get(), kDisplayWidthReply, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(mpv.get(), kDisplayHeightReply, "dheight", MPV_FORMAT_INT64);
    if (std::getenv("REELIX_STATS")) {
        mpv_observe_property(mpv.get(), kDropsReply, "frame-drop-count", MPV_FORMAT_INT64);
        mpv_observe_property(mpv.get(), kDecoderDropsReply, "decoder-frame-drop-count", MPV_FORMAT_INT64);
    }
    if (mpv_hook_add(mpv.get(), kPreloadedReply, "on_preloaded", 0) < 0)
        return nullptr;
    return mpv;
}

// An engine on a fresh handle, not yet given a window; null when none can be made.
std::unique_ptr<MpvEngine> makeEngine() {
    MpvHandle mpv = makeHandle();
    return mpv ? std::make_unique<MpvEngine>(std::move(mpv)) : nullptr;
}

} // namespace

std::unique_ptr<VideoEngine> makeMpvEngine(WId wid, const EngineSettings& settings) {
    std::unique_ptr<MpvEngine> engine = makeEngine();
    if (!engine || !engine->attach(wid, settings))
        return nullptr;
    return engine;
}

EngineFactory startMpvEngine(const QString& file) {
    std::unique_ptr<MpvEngine> engine = makeEngine();
    if (!engine || !engine->preload(file))
        return makeMpvEngine;
    auto started = std::make_shared<std::unique_ptr<MpvEngine>>(std::move(engine));
    return [started](WId wid, const EngineSettings& settings) -> std::unique_ptr<VideoEngine> {
        // The first window takes the engine that has been loading; a later one gets a new one.
        std::unique_ptr<MpvEngine> engine = std::move(*started);
        if (!engine)
            return makeMpvEngine(wid, settings);
        if (!engine->attach(wid, settings))
            return nullptr;
        return engine;
    };
}

} // namespace videoplayer::platform
