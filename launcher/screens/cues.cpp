#include "launcher/screens/cues.h"

#include "common/cdpath.h"

#include <filesystem>
#include <utility>

namespace launcher::screens {

void Cues::hold() {
    holding_ = true;
}

void Cues::release() {
    holding_ = false;
    for (const std::string& cue : std::exchange(waiting_, {}))
        play(cue);
}

void Cues::play(std::string_view name) {
    if (holding_) {
        waiting_.emplace_back(name);
        return;
    }
    try {
        playOrThrow(name);
    } catch (const std::exception&) {
        // Silent on purpose: a missing or broken cue must not keep a screen from opening.
    }
}

void Cues::playOrThrow(std::string_view name) {
    if (player_.mode() == platform::PlayerMode::Playing)
        player_.stop();
    const std::string path = "sounds\\" + std::string(name);
    std::error_code ec;
    if (path != player_.fileName() && std::filesystem::is_regular_file(common::resolveCdPath(path), ec)) {
        if (player_.isOpen())
            player_.close();
        player_.setFileName(path);
        player_.open();
    }
    player_.play();
}

} // namespace launcher::screens
