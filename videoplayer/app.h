#pragma once

#include "videoplayer/core/command_line.h"
#include "videoplayer/video_engine.h"

namespace reelix::ui {

// Plays the video the options name in the dialog they ask for, until it ends.
// Returns the exit code: 0 when the file opened, 1 when it could not be opened.
int run(const core::Options& options, const EngineFactory& factory);

} // namespace reelix::ui
