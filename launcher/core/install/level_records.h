#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace launcher::core::settings {
class SettingsStore;
}

namespace launcher::core::install {

// What an install records in the level's section besides its map name: every file
// copied ("File1"…) and every folder the copy made ("Folder1"…), each as its full path.
// Older launchers recorded no folders and read only the names they know.
inline constexpr std::string_view kFileRecord = "File";
inline constexpr std::string_view kFolderRecord = "Folder";

// The store's own section ("QuakeDir", "Engine", "Version"…): no level may use it.
inline constexpr std::string_view kMainSection = "Main";

// The CD's music, shared by every installed level (core/music): no level may use it either.
inline constexpr std::string_view kMusicSection = "CD Music";

// False for a title that names the store's own section or the music's (in any case):
// installing or uninstalling such a level would write over or erase them.
bool isLevelTitle(std::string_view title);

// The values kind + "1", kind + "2"… of the section, up to the first gap.
std::vector<std::string> recordRun(const settings::SettingsStore& store, std::string_view section,
                                   std::string_view kind);

// Where a recorded path lies: its folders resolved through every link, its own name kept
// (the entry itself is what an uninstall removes). Two records name the same entry
// exactly when their locations are equal, whichever name of the game folder or of the
// Quake folder each was written through. Nothing for a relative or nameless record.
std::optional<std::filesystem::path> recordedLocation(const std::string& record);

// The same as text, each folder resolved once: for many records made at one time, while no
// link among their folders changes.
class RecordedLocations {
  public:
    std::optional<std::string> of(const std::string& record);

  private:
    std::unordered_map<std::string, std::optional<std::string>> folders_;
};

// The locations of the records of this kind in every section but `exceptSection` (none
// left out when it is empty): what other installed levels still hold.
std::set<std::filesystem::path> recordedLocations(const settings::SettingsStore& store, std::string_view kind,
                                                  std::string_view exceptSection = {});

} // namespace launcher::core::install
