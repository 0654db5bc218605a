#pragma once

#include <QSize>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <functional>
#include <memory>

namespace videoplayer::platform {

// The device that plays a video into a native window. The video window owns one.
class VideoEngine {
  public:
    virtual ~VideoEngine() = default;
    // Opens the file and waits until it is known whether it plays; false when it cannot.
    virtual bool open(const QString& file) = 0;
    // The video's own size; valid after a successful open.
    virtual QSize nativeSize() const = 0;
    virtual void play() = 0;
    // True while an open video has not stopped.
    virtual bool running() = 0;
    // Stops and releases the file; does nothing when none is open.
    virtual void close() = 0;
};

struct EngineSettings {
    bool hideCursor = false;
};

// Builds an engine drawing into the native window `wid`; null when none can be made.
using EngineFactory = std::function<std::unique_ptr<VideoEngine>(WId wid, const EngineSettings& settings)>;

} // namespace videoplayer::platform
