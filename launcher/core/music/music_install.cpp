/*
 * Encodes a CD's audio tracks as Ogg files in the game folder's "music" folder and removes them
 * again once no level is installed. One section of the settings store ties this together: it
 * records the files written and the folders created, and both the choice of tracks to encode and
 * the later removal work from it. installMusic reads the records, releases the store while it
 * encodes, and reopens it to write the new lists. removeMusicAfterLastLevel works on a store its
 * caller has open, and musicSummary only reads.
 */
#include "launcher/core/music/music_install.h"

#include "common/atomic_replace.h"
#include "common/file_removal.h"
#include "common/file_status.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/music/track_encoding.h"
#include "launcher/core/settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace fs = std::filesystem;

namespace launcher::core::music {
namespace {

using install::kFileRecord;
using install::kFolderRecord;
using install::kMusicSection;

constexpr const char* kMusicFolder = "music";

// Two digits, so track 2 becomes "track02.ogg". Numbers outside 1 to 99 have no name.
std::optional<std::string> trackName(int trackNumber) {
    if (trackNumber < 1 || trackNumber > 99)
        return std::nullopt;
    char name[16];
    std::snprintf(name, sizeof name, "track%02d.ogg", trackNumber);
    return std::string(name);
}

// Drops the tracks that have no file name. The callers rely on this when they dereference
// trackName or trackFile without a check.
std::vector<common::medium::AudioTrack> tracksOf(const common::medium::Medium& medium) {
    std::vector<common::medium::AudioTrack> tracks = medium.audioTracks();
    std::erase_if(tracks, [](const auto& track) { return !trackName(track.number); });
    return tracks;
}

// Holds locations as recordedLocation gives them, not the recorded text, so a lookup has to pass
// its path through the same function. Records without a location are left out.
std::set<fs::path> recordedFiles(const settings::SettingsStore& store) {
    std::set<fs::path> files;
    for (const std::string& record : install::recordRun(store, kMusicSection, kFileRecord))
        if (auto location = install::recordedLocation(record))
            files.insert(*location);
    return files;
}

// The section holds these records, numbered from 1; without any it goes.
void writeRecords(settings::SettingsStore& store, const std::vector<std::string>& files,
                  const std::vector<std::string>& folders) {
    // The old section goes first, or a shorter list would leave the old tail behind: with two
    // files where there were three, the third record would survive.
    store.deleteSection(kMusicSection);
    for (size_t i = 0; i < files.size(); ++i)
        store.writeString(kMusicSection, std::string(kFileRecord) + std::to_string(i + 1), files[i]);
    for (size_t i = 0; i < folders.size(); ++i)
        store.writeString(kMusicSection, std::string(kFolderRecord) + std::to_string(i + 1), folders[i]);
}

// Looks through all sections for a LevelFileName that is not empty, the same mark by which
// listLevels calls a level installed.
bool anyLevelInstalled(const settings::SettingsStore& store) {
    return std::any_of(store.sections().begin(), store.sections().end(), [&](const auto& section) {
        return !store.readString(section.name, "LevelFileName").empty();
    });
}

// The music folders of the game folders, each as its folders resolve.
std::set<fs::path> musicFolders(const std::vector<fs::path>& gameFolders) {
    std::set<fs::path> folders;
    for (const fs::path& game : gameFolders) {
        std::error_code ec;
        // The weak form also resolves a path whose last parts do not exist. A game folder that
        // cannot be resolved is left out, so nothing in it will be taken for ours.
        fs::path resolved = fs::weakly_canonical(game, ec);
        if (!ec && !resolved.empty())
            folders.insert(resolved / kMusicFolder);
    }
    return folders;
}

// Gives the first failure in full and counts the others: three failures end in "(and 2 more
// tracks)". No failures give an empty text.
std::string failureLine(const std::vector<std::string>& failures) {
    if (failures.empty())
        return {};
    std::string line = "Music not installed: " + failures.front();
    if (failures.size() > 1)
        line += " (and " + std::to_string(failures.size() - 1) + " more tracks)";
    return line;
}

} // namespace

std::optional<fs::path> trackFile(const fs::path& gameDir, int trackNumber) {
    std::optional<std::string> name = trackName(trackNumber);
    if (!name)
        return std::nullopt;
    return gameDir / kMusicFolder / *name;
}

// Encodes only the tracks that are missing, so a repeated call finishes what an earlier one left
// undone. A stop takes back this run's files and leaves the records untouched; a failure keeps and
// records the tracks already written.
MusicOutcome installMusic(const common::medium::Medium& medium, const fs::path& gameDir,
                          const fs::path& settingsFile, Feedback& ui) {
    const std::vector<common::medium::AudioTrack> tracks = tracksOf(medium);
    if (tracks.empty())
        return {};
    settings::SettingsStore store = settings::SettingsStore::open(settingsFile);
    const std::set<fs::path> recorded = recordedFiles(store);
    std::vector<std::string> files = install::recordRun(store, kMusicSection, kFileRecord);
    std::vector<std::string> folders = install::recordRun(store, kMusicSection, kFolderRecord);
    store.release();

    std::vector<const common::medium::AudioTrack*> missing;
    for (const auto& track : tracks) {
        const fs::path file = *trackFile(gameDir, track.number);
        const auto location = install::recordedLocation(file.string());
        // A track counts as present only if it is both recorded and on disk, so a recorded file
        // that was deleted is made again.
        if (!location || !recorded.count(*location) || !common::isFile(file))
            missing.push_back(&track);
    }
    if (missing.empty())
        return {};

    const fs::path folder = gameDir / kMusicFolder;
    std::error_code ec;
    // False when the folder already existed, so only a folder made here is recorded and later
    // considered for removal. An error is not reported at this point; it shows when the first
    // track cannot be written.
    const bool madeFolder = fs::create_directory(folder, ec);
    if (madeFolder)
        folders.push_back(folder.string());
    MusicOutcome outcome;
    std::vector<std::string> failures;
    std::vector<fs::path> made;
    ProgressStepper stepper(ui);
    for (size_t i = 0; i < missing.size() && !outcome.stopped; ++i) {
        const common::medium::AudioTrack& track = *missing[i];
        const fs::path file = *trackFile(gameDir, track.number);
        const std::string which = "track " + std::to_string(track.number);
        ui.setStatus("Installing music (" + which + ", " + std::to_string(i + 1) + " of " +
                     std::to_string(missing.size()) + ")");
        ui.repaint();
        common::FileOutcome written;
        try {
            written = common::replaceFileAtomically(file, [&](const common::ByteSink& sink) {
                std::unique_ptr<common::medium::FileReader> samples = medium.openAudio(track.number);
                // The callback moves the bar and asks whether to go on. Its false ends the
                // encoding, which comes back as FileStep::stopped and not as a failure.
                return encodeTrack(*samples, track.preEmphasis, sink, [&] {
                    stepper.step();
                    return !ui.stopRequested();
                });
            });
        } catch (const common::medium::MediumError& e) {
            // A read error concerns this track alone, so the next one is still tried, unlike after
            // the write error below.
            failures.push_back(which + ": " + e.what());
            continue;
        }
        if (written.failed == common::FileStep::stopped) {
            outcome.stopped = true;
        } else if (!written.done()) {
            failures.push_back(which + ": " + file.string() + ": " + written.error.message());
            break; // the next file would meet the same full or read-only disk
        } else {
            made.push_back(file);
            // A track that was made again already has its record; a second one would list the same
            // file twice.
            if (std::find(files.begin(), files.end(), file.string()) == files.end())
                files.push_back(file.string());
        }
    }

    // Returns before the store is reopened, so the section still reads as it did at the start.
    if (outcome.stopped) {
        // As it was before: none of this run's files, nor the folder it made.
        for (const fs::path& file : made)
            common::removeFile(file);
        if (madeFolder)
            common::removeEmptyFolder(folder);
        ui.setStatus(kStoppedStatus);
        return outcome;
    }
    // With no track written the new folder has no use. Its record, the last one added, is dropped
    // only if the folder could really be removed.
    if (made.empty() && madeFolder && common::removeEmptyFolder(folder).done())
        folders.pop_back();
    settings::SettingsStore records = settings::SettingsStore::open(settingsFile);
    writeRecords(records, files, folders);
    records.release();
    outcome.failure = failureLine(failures);
    return outcome;
}

// Does nothing while a level is still installed. Returns one line for each recorded file that was
// not removed, with the reason. The changed section is left in the caller's store, which is not
// released here.
std::vector<std::string> removeMusicAfterLastLevel(settings::SettingsStore& store,
                                                   const std::vector<fs::path>& gameFolders) {
    if (anyLevelInstalled(store))
        return {};
    const std::set<fs::path> ours = musicFolders(gameFolders);
    std::vector<std::string> keptFiles, unremoved;
    for (const std::string& file : install::recordRun(store, kMusicSection, kFileRecord)) {
        // A damaged or edited store may name any file: only a track name in a music folder goes.
        const auto location = install::recordedLocation(file);
        if (!location || !ours.count(location->parent_path()) ||
            location->filename().string().rfind("track", 0) != 0 || location->extension() != ".ogg") {
            // The record is kept along with the file, so that a later call meets it again.
            keptFiles.push_back(file);
            unremoved.push_back(file + " (not a music file of the game folder)");
        } else if (const int error = common::removeFile(*location).error.value();
                   error != 0 && error != ENOENT) {
            // ENOENT does not get here: a file that is already gone counts as removed and loses
            // its record.
            keptFiles.push_back(file);
            unremoved.push_back(file + " (" + std::strerror(error) + ")");
        }
    }
    // Folders come after the files, since only an empty folder can be removed and a kept file
    // means its folder's record is still needed.
    std::vector<std::string> keptFolders;
    for (const std::string& folder : install::recordRun(store, kMusicSection, kFolderRecord)) {
        std::error_code ec;
        const fs::path resolved = fs::weakly_canonical(folder, ec);
        if (ec || !ours.count(resolved))
            continue; // not ours to remove: the record alone goes
        // A folder that holds anything else (the player's own music) stays, unrecorded.
        if (!keptFiles.empty())
            keptFolders.push_back(folder);
        else
            common::removeEmptyFolder(resolved);
    }
    // If nothing was kept, both lists are empty and the section disappears.
    writeRecords(store, keptFiles, keptFolders);
    return unremoved;
}

// Describes the music of this CD in one line; a CD without usable audio tracks gives nothing.
std::optional<std::string> musicSummary(const common::medium::Medium& medium,
                                        const settings::SettingsStore& store) {
    const std::vector<common::medium::AudioTrack> tracks = tracksOf(medium);
    if (tracks.empty())
        return std::nullopt;
    // Bare file names in a set, so "track02.ogg" recorded in two game folders counts once. Records
    // whose file is gone do not count.
    std::set<std::string> names;
    for (const std::string& record : install::recordRun(store, kMusicSection, kFileRecord))
        if (common::isFile(record))
            names.insert(fs::path(record).filename().string());
    // Counts this CD's tracks and not the records, so the number cannot exceed the CD's: three of
    // eight gives "Music: 3 of 8 tracks installed".
    const size_t installed = std::count_if(tracks.begin(), tracks.end(), [&](const auto& track) {
        return names.count(*trackName(track.number)) > 0;
    });
    if (installed == 0)
        return "Music: not installed";
    if (installed == tracks.size())
        return "Music: installed (" + std::to_string(installed) + (installed == 1 ? " track)" : " tracks)");
    return "Music: " + std::to_string(installed) + " of " + std::to_string(tracks.size()) +
           " tracks installed";
}

} // namespace launcher::core::music
