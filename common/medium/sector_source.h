#pragma once

#include "common/medium/image_file.h"
#include "common/medium/medium.h"
#include "common/medium/track.h"

#include <memory>

namespace common::medium {

// The payload of a track as one run of bytes: 2048 data bytes a sector, or 2352 bytes of
// samples for audio (little endian, swapped back for MOTOROLA files).
std::uint64_t trackPayloadBytes(const Track& track);

// Fills `buffer` from payload offset `offset` of the track. Throws MediumError when the
// file ends early, a raw sector holds another mode than the track's, or the read would go
// past the track's end.
void readTrackPayload(const ImageFile& file, const Track& track, std::uint64_t offset,
                      std::span<std::byte> buffer);

// The samples of an audio track from its start to its end.
std::unique_ptr<FileReader> openTrackSamples(const ImageFile& file, const Track& track);

// A raw data track whose sheet may not say its mode right (Nero's codes, CloneCD's
// [TRACK] sections): the mode its first sector carries.
void takeModeFromSectors(const ImageFile& file, Track& track);

// The data track of an image that comes without a sheet: 2048-byte sectors, or raw ones
// told by their sync pattern and mode byte, or the 2336-byte form of mode 2. Throws
// ImageFault when no ISO 9660 volume is found in any of them.
Track bareImageTrack(const ImageFile& file);

} // namespace common::medium
