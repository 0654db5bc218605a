#pragma once

#include "videoplayer/core/command_line.h"
#include "videoplayer/platform/video_engine.h"

namespace videoplayer::app {

// Plays the video the options name in the dialog they ask for, until it ends.
// Returns the exit code: 0 when the file opened, 1 when it could not be opened.
int playVideo(const core::Options& options, const platform::EngineFactory& factory);

} // namespace videoplayer::app
