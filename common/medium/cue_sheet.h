#pragma once

#include "common/medium/track.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::medium {

struct CueFile {
    std::string name; // as the sheet writes it
    bool motorola = false;
};

struct CueTrack {
    int number = 0;
    std::size_t file = 0;
    std::uint32_t stride = 2352;
    SectorFormat format = SectorFormat::audio;
    bool preEmphasis = false;
    // In sectors from the start of the file; no INDEX 00 when there is no pregap in it.
    std::optional<std::uint64_t> index00;
    std::uint64_t index01 = 0;
    std::uint64_t begin() const { return index00.value_or(index01); }
};

struct CueSheet {
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks;
};

// Reads a cue sheet's text (CRLF, a UTF-8 BOM, quoted or bare names, REM). Throws
// ImageFault naming the line of the first fault.
CueSheet parseCueSheet(std::string_view text);

// The tracks of a sheet in their files, given each file's size: a track ends where the
// next one in its file begins (its INDEX 00), the last one at its file's end. Throws
// ImageFault when an index lies past its file's end.
std::vector<Track> cueTracks(const CueSheet& sheet, const std::vector<std::uint64_t>& fileSizes);

} // namespace common::medium
