#pragma once

#include "common/medium/track.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace common::medium {

// The tracks of a CloneCD image from its .ccd text: the [Entry N] sections whose Point is a
// track number give where each starts (PLBA) and whether it holds data (Control's bit 4);
// Point 0xA2 gives the lead-out. Every sector in the .img is 2352 bytes from LBA 0; a data
// track's mode comes from its sectors' mode byte (raw mode 1 unless [TRACK N] says MODE=2).
// Throws ImageFault.
std::vector<Track> parseCcdSheet(std::string_view text, std::uint64_t imgBytes);

} // namespace common::medium
