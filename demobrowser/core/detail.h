#pragma once

#include "common/medium/medium.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace demobrowser::core {

// The detail text as the pane shows it: the file's bytes with their own line breaks,
// read as a line reader reads them (pieces ending after a line feed or after 255
// bytes); a zero byte ends the piece it stands in.
std::string detailText(std::string_view fileBytes);

// A demo's description runs to a few pages; a megabyte is far beyond any, and more would
// only make the pane slow to fill.
inline constexpr std::uintmax_t kDetailFileLimit = 1024 * 1024;

// The detail text of the file `name` names in the demo folder `folder` of `medium`; empty
// when there is none, it cannot be read, is not a regular file (a pipe or a device is
// never read) or is larger than kDetailFileLimit.
std::string readDetailFile(const common::medium::Medium& medium, std::string_view name,
                           std::string_view folder);

} // namespace demobrowser::core
