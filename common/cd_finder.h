#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace common {

// Where removable media and copies of the CD are mounted: GRIMVALE_MEDIA_ROOTS
// (colon-separated) when set, else /media/$USER, /run/media/$USER, /media, /mnt, /cdrom.
std::vector<std::filesystem::path> defaultMediaRoots();

// True when every data name (as the CD writes it, "images\fmain.bmp") names a file
// below `folder`, matched without regard to case.
bool holdsDataFiles(const std::filesystem::path& folder, std::span<const std::string_view> dataNames);

// The places a CD may be, in the order they are tried; empty paths are skipped.
struct CdSearch {
    std::filesystem::path current;                 // the folder the program was started in
    std::filesystem::path option;                  // given on the command line
    std::filesystem::path remembered;              // where the CD was found last time
    std::vector<std::filesystem::path> mediaRoots; // each root, then its sub-folders by name
};

// The first place that holds every one of `dataNames`, made absolute; empty when none does.
std::filesystem::path findCdFolder(const CdSearch& search, std::span<const std::string_view> dataNames);

} // namespace common
