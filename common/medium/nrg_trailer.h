#pragma once

#include "common/medium/image_file.h"
#include "common/medium/track.h"

#include <vector>

namespace common::medium {

// The tracks a Nero image lists in the chunks its trailer ("NER5" or "NERO" at the end)
// points at: DAOX/DAOI for disc-at-once, ETN2/ETNF for track-at-once. Throws ImageFault.
std::vector<Track> readNrgTracks(const ImageFile& file);

} // namespace common::medium
