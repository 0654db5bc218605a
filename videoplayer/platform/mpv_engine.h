#pragma once

#include "videoplayer/platform/video_engine.h"

namespace videoplayer::platform {

// The libmpv engine, embedded through the native window id.
std::unique_ptr<VideoEngine> makeMpvEngine(WId wid, const EngineSettings& settings);

// Makes an engine now and starts it on `file`, so that the file opens while the toolkit
// starts and the window is made; the output waits for the window. The factory hands that
// engine to the first window (opening another file in it starts the engine afresh), and
// makes new ones after. Plain makeMpvEngine when no engine can be made now.
EngineFactory startMpvEngine(const QString& file);

} // namespace videoplayer::platform
