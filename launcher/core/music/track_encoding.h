#pragma once

#include "common/atomic_replace.h"
#include "common/medium/medium.h"

#include <cstddef>
#include <functional>

namespace launcher::core::music {

// Quality of the music files: oggenc's default (-q 3).
inline constexpr float kMusicQuality = 0.3f;
// Bytes of CD samples read at a time: a quarter of a second, so that the screen stays live.
inline constexpr std::size_t kChunkBytes = 44100;

// Encodes a CD audio track (16-bit stereo little-endian at 44.1 kHz) read from `samples`
// to Ogg Vorbis through `sink`, chunk by chunk, with pre-emphasis undone when it was
// recorded with it. `carryOn` is asked after each chunk; false ends the encoding at once.
// Returns false when stopped or when the sink refused bytes. Throws MediumError from the
// reader. A trailing part of a frame is dropped.
bool encodeTrack(common::medium::FileReader& samples, bool preEmphasis, const common::ByteSink& sink,
                 const std::function<bool()>& carryOn);

} // namespace launcher::core::music
