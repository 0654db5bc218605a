#pragma once

#include "common/medium/medium.h"
#include "launcher/core/feedback.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace launcher::core::install {

struct CopyFailure {
    std::string path; // the destination as recorded
    std::string reason;
};

// The copy of one level's folder tree, names in lower case where no other
// entry of the folder has that name already: every file goes through one
// 32,000-byte buffer, takes the next number and is recorded as "File<n>" = its
// destination path in the level's section, and every folder the copy makes as
// "Folder<n>" (level_records.h); the numbers follow those an earlier install of the level
// recorded, and a path recorded already is not recorded again. The source tree is read first and every
// destination recorded in one write to the settings store before anything is copied. A file that cannot be
// copied completely stays recorded (an uninstall then removes what arrived) and is listed in failures(); the
// copy goes on. Only regular files (and links to them) are copied: a pipe, device, socket or link to a folder
// is a failed file. A medium with no folder on disk (an image) is walked and read through the medium; a
// file it fails to read is a failed file too. Files of a folder on disk are copied two at a time (folders
// first); the bar and the stop are still handled on the calling thread only.
class LevelCopy {
  public:
    LevelCopy(std::filesystem::path settingsFile, std::string title, Feedback& ui);
    ~LevelCopy();

    // Both folders without a trailing "/"; missing destination folders are created.
    // The same as plan() then copyPlanned().
    void installFiles(const std::string& source, const std::string& destination);

    // Walks the source tree; nothing is written yet.
    void plan(const std::string& source, const std::string& destination);
    // The same for a folder of a medium, by its medium path; `medium` outlives the copy.
    void plan(const common::medium::Medium& medium, const std::string& source,
              const std::string& destination);
    // Records every planned destination, then copies. Ends early, between two steps, when
    // the player asks to stop (stopped()): what was copied stays, recorded.
    void copyPlanned();
    bool stopped() const { return stopped_; }
    // The bytes the planned files hold now, whatever a catalogue says of them.
    uint64_t plannedBytes() const { return plannedBytes_; }
    // The planned files that are links to somewhere outside `root` (resolved).
    std::vector<std::string> linksLeaving(const std::filesystem::path& root) const;

    const std::vector<CopyFailure>& failures() const { return failures_; }
    unsigned filesCopied() const { return counter_; } // tried, also those that failed

    static constexpr size_t kBufferSize = 32000;
    static constexpr size_t kDirectPiece = 32 * kBufferSize;
    // Two copies at once nearly halve the time on two cores; more gained nothing there.
    static constexpr unsigned kMostCopiesAtOnce = 2;

  private:
    struct Step {
        enum Kind { folderStart, file, folderEnd } kind;
        std::string source; // a medium path when the copy reads a medium, else a path on disk
        std::string destination;
        std::string failure; // folderStart: why the folder could not be read
        bool link = false;   // file: the listing showed a link (a folder on disk only)
    };

    void makeFolders();
    void copyFiles();
    unsigned copiesAtOnce() const;
    void walk(const std::string& source, const std::string& destination);
    void walkMedium(const std::string& source, const std::string& destination);
    void recordDestinations();
    std::string copyFile(const std::string& source, const std::string& destination, std::span<char> buffer,
                         const std::function<bool(size_t)>& copied);
    std::string copyFromMedium(const std::string& source, const std::string& destination,
                               std::span<char> buffer, const std::function<bool(size_t)>& copied);

    std::filesystem::path settingsFile_;
    std::string title_;
    Feedback& ui_;
    ProgressStepper stepper_;
    bool stopped_ = false;
    unsigned counter_ = 0;
    std::vector<CopyFailure> failures_;
    std::vector<Step> steps_;
    uint64_t plannedBytes_ = 0;
    const common::medium::Medium* medium_ = nullptr; // set while the plan reads a medium
};

} // namespace launcher::core::install
