#pragma once

#include "launcher/core/feedback.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace launcher::core {

struct CopyFailure {
    std::string path; // the destination as recorded
    std::string reason;
};

// The copy of one level's folder tree (InstallFiles), every name in lower case: every file goes through one
// 32,000-byte buffer, takes the next number of this copy and is recorded as "File<n>" =
// its destination path in the level's section. The settings store is opened and written
// once per folder. A file that cannot be copied completely is recorded all the same (an
// uninstall then removes what arrived) and listed in failures(); the copy goes on.
class LevelCopy {
  public:
    LevelCopy(std::filesystem::path settingsFile, std::string title, Feedback& ui);
    ~LevelCopy();

    // Both folders without a trailing "/"; missing destination folders are created.
    void installFiles(const std::string& source, const std::string& destination);

    const std::vector<CopyFailure>& failures() const { return failures_; }
    unsigned filesCopied() const { return counter_; }

    static constexpr size_t kBufferSize = 32000;
    static constexpr size_t kDirectPiece = 32 * kBufferSize;

  private:
    std::string copyFile(const std::string& source, const std::string& destination);

    std::filesystem::path settingsFile_;
    std::string title_;
    ProgressStepper stepper_;
    std::unique_ptr<char[]> buffer_;
    unsigned counter_ = 0;
    std::vector<CopyFailure> failures_;
};

} // namespace launcher::core
