#pragma once

#include "common/medium/medium.h"
#include "launcher/platform/cue_player.h"

#include <string>
#include <string_view>
#include <vector>

namespace launcher::screens {

// The launcher's one sound player, as the screens play their cues on it.
class Cues {
  public:
    // Cues are read from `medium`, which outlives them.
    explicit Cues(const common::medium::Medium& medium) : medium_(medium) {}

    // Plays "sounds\" + name, cutting off the cue that plays. A cue that cannot be
    // played is silent: sound never stands in the way of a screen.
    void play(std::string_view name);

    // From now on cues wait, in order, until release() plays them: the sound system is
    // still starting.
    void hold();
    void release();

    platform::CuePlayer& player() { return player_; }

  private:
    void playOrThrow(std::string_view name);

    const common::medium::Medium& medium_;
    platform::CuePlayer player_;
    bool holding_ = false;
    std::vector<std::string> waiting_;
};

} // namespace launcher::screens
