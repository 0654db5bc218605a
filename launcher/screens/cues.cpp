#include "launcher/screens/cues.h"

#include "launcher/core/cd_file.h"

#include <utility>

namespace launcher::screens {
namespace {

// The cues are short sounds; a file far larger is no cue of the CD.
constexpr std::uintmax_t kCueLimit = 16 * 1024 * 1024;

} // namespace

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
    if (path == player_.fileName()) {
        player_.play();
        return;
    }
    // A cue the CD lacks plays the one open, as the player was left.
    if (const core::CdFile wave = core::readCdFile(medium_, path, kCueLimit); wave) {
        if (player_.isOpen())
            player_.close();
        player_.setFileName(path);
        player_.open(wave.bytes);
    }
    player_.play();
}

} // namespace launcher::screens
