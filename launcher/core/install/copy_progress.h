#pragma once

#include "launcher/core/feedback.h"

#include <atomic>

namespace launcher::core::install {

// The bar and the player's stop of a copy made on several threads: any thread adds its steps
// and asks whether to stop; only the thread that owns the screen reports them to it.
class CopyProgress {
  public:
    CopyProgress(ProgressStepper& stepper, Feedback& ui) : stepper_(stepper), ui_(ui) {}

    void add(unsigned steps) { unreported_ += steps; }
    bool stopping() const { return stopping_; }
    // The owning thread only: steps the bar for what was added, then asks the player.
    void report() {
        for (unsigned n = unreported_.exchange(0); n > 0; --n)
            stepper_.step();
        if (!stopping_ && ui_.stopRequested())
            stopping_ = true;
    }

  private:
    ProgressStepper& stepper_;
    Feedback& ui_;
    std::atomic<unsigned> unreported_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace launcher::core::install
