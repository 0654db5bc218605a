#pragma once

#include "common/medium/medium.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace demobrowser::core {

// A demo folder that cannot be copied out of an image; the message is one line naming
// the file.
class DemoCopyError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The private cache demos are copied to: $XDG_CACHE_HOME/vantrel, else ~/.cache/vantrel
// (a relative XDG_CACHE_HOME is ignored, as the base directory rules say); empty when
// neither variable gives a place.
std::filesystem::path demoCacheRoot(const std::optional<std::string>& xdgCacheHome,
                                    const std::optional<std::string>& home);

// Bytes copied so far out of the folder's total.
using CopyProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Where the demo folder `folder` of `medium` is on disk, to start its commands or show
// it: the folder itself when the medium is a folder; else a copy of that folder alone
// in `cacheRoot`, named after the image and the demo. A copy is reused while it is
// whole: its marker, written last, lists every file with its size and the files on disk
// still have them. Otherwise it is made again in a hidden sibling and renamed into place,
// so that a stopped copy is never taken for whole. Names from the medium that could leave
// the copy ("..", "/", NUL) are not copied. Throws DemoCopyError.
std::filesystem::path demoFolderOnDisk(const common::medium::Medium& medium, std::string_view folder,
                                       const std::filesystem::path& cacheRoot,
                                       const CopyProgress& progress = {});

// The copy's place in `cacheRoot` for the demo folder `folder`, whole or not.
std::filesystem::path demoCopyFolder(const common::medium::Medium& medium, std::string_view folder,
                                     const std::filesystem::path& cacheRoot);

} // namespace demobrowser::core
