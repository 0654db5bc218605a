#pragma once

#include "videoplayer/platform/video_engine.h"

namespace videoplayer::platform {

// The libmpv engine, embedded through the native window id.
std::unique_ptr<VideoEngine> makeMpvEngine(WId wid, const EngineSettings& settings);

} // namespace videoplayer::platform
