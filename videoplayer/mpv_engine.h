#pragma once

#include "videoplayer/video_engine.h"

namespace reelix::ui {

// The libmpv engine, embedded through the native window id.
std::unique_ptr<VideoEngine> makeMpvEngine(WId wid, const EngineSettings& settings);

} // namespace reelix::ui
