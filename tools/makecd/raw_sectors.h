#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// CD sectors as a raw (2352-byte) image holds them.
namespace makecd {

inline constexpr std::size_t kDataSectorBytes = 2048;
inline constexpr std::size_t kRawSectorBytes = 2352;
inline constexpr int kFramesPerSecond = 75;
inline constexpr int kLeadInFrames = 150; // the 2 s before LBA 0

// Appends `data` (a whole number of 2048-byte sectors) as Mode 1 raw sectors from LBA
// `firstLba` on: sync, header with the BCD address, the data, EDC and P/Q ECC.
void appendMode1Sectors(std::string& out, std::string_view data, std::uint32_t firstLba);

// "MM:SS:FF" of a count of frames (sectors), as a cue sheet writes positions.
std::string cueTime(std::uint32_t frames);

} // namespace makecd
