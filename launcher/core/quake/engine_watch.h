#pragma once

#include "common/process.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace launcher::core::quake {

// How long an engine is watched once started. An engine that cannot load its data (no
// gfx/colormap.lmp, a bad pak) ends within a second or two; one still running then has
// got past loading and is let go.
inline constexpr std::chrono::milliseconds kEngineWatchTime{3000};

// Why an engine ended, as one line of UTF-8 text: the last line of its output that holds
// more than blanks, with escape sequences dropped and other control characters made blanks,
// at most a status line's worth; when it printed nothing, its exit status.
std::string engineErrorLine(std::string_view output, int exitStatus);

// What the first seconds of an engine's run showed.
struct EngineVerdict {
    bool failed = false;   // it ended with an error status within the watch
    std::string errorLine; // why (engineErrorLine), when it failed
};

// Watches a started engine without holding the caller: ask `check` as often as suits.
class EngineWatch {
  public:
    using Clock = std::chrono::steady_clock;
    explicit EngineWatch(std::unique_ptr<common::WatchedProgram> program,
                         std::chrono::milliseconds window = kEngineWatchTime);

    // Nothing while the engine runs within the window; then the verdict: failed when it
    // ended with a status other than 0. Once known, the engine is let go.
    std::optional<EngineVerdict> check();
    // Waits for the verdict (for the command line, which has nothing else to do).
    EngineVerdict wait();

  private:
    std::unique_ptr<common::WatchedProgram> program_;
    Clock::time_point end_;
    std::optional<EngineVerdict> verdict_;
};

} // namespace launcher::core::quake
