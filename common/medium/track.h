#pragma once

#include <cstddef>
#include <cstdint>

namespace common::medium {

// How a track's sectors are stored in its file.
enum class SectorFormat {
    audio,      // 2352 bytes of samples
    cooked,     // 2048 bytes of data, nothing else
    mode1Raw,   // sync, header, mode byte 1, data at 16
    mode2Raw,   // sync, header, mode byte 2, form 1 subheader, data at 24
    mode2Form1, // subheader then data at 8: the 2336-byte form of mode 2
};

// One track of an image: where its INDEX 01 starts in which file and how long it is.
struct Track {
    int number = 0;
    std::size_t file = 0;    // index into the image's files
    std::uint64_t start = 0; // byte offset of its first sector in that file
    std::uint64_t sectors = 0;
    std::uint32_t stride = 2048; // bytes a sector takes in the file (2448 with subchannel data)
    SectorFormat format = SectorFormat::cooked;
    bool swapBytes = false; // MOTOROLA: audio samples stored big endian
    bool preEmphasis = false;
};

// Bytes a sector's payload: samples for audio, user data otherwise.
constexpr std::uint32_t payloadBytes(SectorFormat format) {
    return format == SectorFormat::audio ? 2352 : 2048;
}

} // namespace common::medium
