#pragma once

#include "common/medium/medium.h"
#include "launcher/core/feedback.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::core::settings {
class SettingsStore;
}

namespace launcher::core::music {

// The CD's audio tracks as every engine reads them: <game folder>/music/trackNN.ogg, NN the
// track's number on the CD (the first music track is 2). They belong to no level: their
// files ("File1"…) and the music folder if an install made it ("Folder1") are recorded in
// the settings store's section install::kMusicSection, which no level may take.

// The file of a track in the game folder; nothing for a number a CD cannot have.
std::optional<std::filesystem::path> trackFile(const std::filesystem::path& gameDir, int trackNumber);

struct MusicOutcome {
    bool stopped = false; // the player stopped: nothing of this run stays, neither file nor record
    std::string failure;  // one line for the status when tracks could not be read or written
};

// Encodes each of the medium's audio tracks that is not installed whole yet (recorded and
// there) into the game folder's music folder, undoing pre-emphasis, and records it. A track
// the medium cannot read, or that cannot be written, is neither left nor recorded; the
// others are, and `failure` says which failed and why. Asks `ui` to stop between chunks.
// Nothing to do for a medium without audio tracks. Throws SettingsError.
MusicOutcome installMusic(const common::medium::Medium& medium, const std::filesystem::path& gameDir,
                          const std::filesystem::path& settingsFile, Feedback& ui);

// Once no section of the store records a map name (the last level went): deletes the
// recorded music files that lie in one of `gameFolders`' music folders, the music folder
// the install made once it is empty, and their section. Returns each file that stays
// recorded, with why; nothing while a level is still installed.
std::vector<std::string> removeMusicAfterLastLevel(settings::SettingsStore& store,
                                                   const std::vector<std::filesystem::path>& gameFolders);

// What --list says of the music: nothing for a medium without audio tracks, else
// "Music: installed (N tracks)", "Music: K of N tracks installed" or "Music: not installed".
std::optional<std::string> musicSummary(const common::medium::Medium& medium,
                                        const settings::SettingsStore& store);

} // namespace launcher::core::music
