#pragma once

#include "common/medium/medium.h"
#include "demobrowser/core/entry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace demobrowser::core {

struct DemoFolder {
    std::string name;    // the folder's name
    std::string iniName; // its description file, as the folder spells it
};

// The demo folders of the medium folder `root`, in the medium's order (byte order of
// their names): sub-folders not starting with "." that hold a file named after the
// folder plus ".ini", found as written or else without regard to case. None when `root`
// cannot be listed.
std::vector<DemoFolder> scanDemoFolders(const common::medium::Medium& medium, std::string_view root);

// An icon file holds a few sizes up to 256×256 in some hundreds of kilobytes.
inline constexpr std::uintmax_t kIconFileLimit = 1024 * 1024;

// The icon in `bytes` at its own size, made 32×32; `suffix` ("ico") picks the reader
// first. Null when no reader makes an image of it.
QImage iconFromBytes(std::string_view bytes, std::string_view suffix);

// Reads the "setup" section of `folder`/`iniName` and loads the icon and picture.
DemoEntry loadDemoEntry(const common::medium::Medium& medium, const std::string& folder,
                        const std::string& iniName);

// Every demo of `root`, in scan order; `added` sees each entry as it is appended, for a
// list that fills while the catalogue is built.
using EntryAdded = std::function<void(const DemoEntry&, int index)>;
std::vector<DemoEntry> buildCatalogue(const common::medium::Medium& medium, std::string_view root,
                                      const EntryAdded& added = {});

} // namespace demobrowser::core
