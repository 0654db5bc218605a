#pragma once

// Small helpers shared by the launcher core tests: a temporary folder, files in it, and
// recording stand-ins for the screens.

#include "common/medium/folder_medium.h"
#include "common/medium/medium.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/feedback.h"
#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launcher::core::testing {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "grimvale-core-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // The folder as a locator folder text, ending in "/".
    std::string folder(const std::string& sub = {}) const {
        return (sub.empty() ? path_ : path_ / sub).string() + "/";
    }

  private:
    fs::path path_;
};

inline void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The regular files below `folder` as a medium with no path on disk, as a disc image of it
// would be read (links are left out: an image holds none).
inline std::shared_ptr<testsupport::MemoryMedium> memoryMediumOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink() && entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = readFile(entry.path());
    return std::make_shared<testsupport::MemoryMedium>(std::move(files), folder.string() + ".iso");
}

// The CD in a folder, which need not exist yet.
inline std::shared_ptr<const common::medium::Medium> folderMedium(const fs::path& folder) {
    return std::make_shared<common::medium::FolderMedium>(folder);
}

// The CD of a test read from its folder, or from the same files in memory.
enum class MediumKind { folder, memory };
inline std::shared_ptr<const common::medium::Medium> mediumOf(const fs::path& folder, MediumKind kind) {
    if (kind == MediumKind::memory)
        return memoryMediumOf(folder);
    return common::medium::openMedium(folder);
}
inline std::string mediumKindName(const ::testing::TestParamInfo<MediumKind>& info) {
    return info.param == MediumKind::folder ? "Folder" : "Memory";
}

// A folder that the locator accepts: "quake.exe" and "id1" in it.
// The files below `folder` (not its folders), as sorted paths; none when it is missing.
inline std::vector<std::string> filesBelow(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory())
            out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

inline void makeQuake(const fs::path& folder, const char* exe = "quake.exe", const char* id1 = "id1") {
    writeFile(folder / exe, "#!/bin/sh\n");
    fs::create_directories(folder / id1);
}

struct RecordingFeedback : Feedback {
    std::vector<std::string> statuses;
    std::vector<std::string> cues;
    int position = 0;
    int steps = 0; // setProgress calls
    int paints = 0;

    void setStatus(const std::string& text) override { statuses.push_back(text); }
    int progress() const override { return position; }
    void setProgress(int p) override {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
        position = p;
        ++steps;
    }
    void repaint() override { ++paints; }
    void playCue(const std::string& name) override { cues.push_back(name); }
    int count(const std::string& cue) const { return int(std::count(cues.begin(), cues.end(), cue)); }
    std::string status() const { return statuses.empty() ? std::string("<none>") : statuses.back(); }
};

// The player asks to stop once `when` holds (asked at every question of the core).
struct StoppingFeedback : RecordingFeedback {
    std::function<bool()> when;
    mutable int asked = 0;
    bool stopRequested() const override {
        ++asked;
        return when && when();
    }
};

// The two lists as sorted lists that ignore case, and the details panel.
struct RecordingView : catalogue::CatalogueView {
    std::map<catalogue::ListSide, std::vector<std::string>> lists;
    std::map<catalogue::ListSide, std::optional<size_t>> current;
    std::string directory;
    std::vector<std::string> author, description;
    int paints = 0;

    void clearList(catalogue::ListSide list) override { lists[list].clear(); }
    void addToList(catalogue::ListSide list, const std::string& title) override {
        auto& l = lists[list];
        auto lower = [](std::string s) {
            for (auto& c : s)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        auto at =
            std::upper_bound(l.begin(), l.end(), title,
                             [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        l.insert(at, title);
    }
    std::optional<std::string> selectFirst(catalogue::ListSide list) override {
        if (lists[list].empty())
            return std::nullopt;
        current[list] = 0;
        return lists[list].front();
    }
    void setDirectoryText(const std::string& text) override { directory = text; }
    void setAuthorLines(const std::vector<std::string>& lines) override { author = lines; }
    void setDescriptionLines(const std::vector<std::string>& lines) override { description = lines; }
    void repaint() override { ++paints; }
};

} // namespace launcher::core::testing
