#pragma once

#include "demobrowser/core/entry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace demobrowser::core {

struct DemoFolder {
    std::string name;    // the folder's name
    std::string iniName; // its description file, as the folder spells it
};

// The demo folders of `root`, in the order the directory listing gives them (never
// sorted): sub-folders not starting with "." that hold a file named after the folder
// plus ".ini", found as written or else without regard to case.
std::vector<DemoFolder> scanDemoFolders(const std::filesystem::path& root);

// An icon file holds a few sizes up to 256×256 in some hundreds of kilobytes.
inline constexpr std::uintmax_t kIconFileLimit = 1024 * 1024;

// The icon file at its own size, made 32×32; null when it cannot be read, is not a
// regular file (a pipe or a device is never read) or is larger than kIconFileLimit.
QImage loadIcon(const std::filesystem::path& file);

// Reads the "setup" section of `folder`/`iniName` and loads the icon and picture.
DemoEntry loadDemoEntry(const std::filesystem::path& folder, const std::string& iniName);

// Every demo of `root` (made absolute), in scan order; `added` sees each entry as it
// is appended, for a list that fills while the catalogue is built.
using EntryAdded = std::function<void(const DemoEntry&, int index)>;
std::vector<DemoEntry> buildCatalogue(const std::filesystem::path& root, const EntryAdded& added = {});

} // namespace demobrowser::core
