#pragma once

#include "common/medium/medium.h"

namespace common::medium {

// Opens a disc image (.iso, .cue with its files, .nrg, .ccd/.img) without mounting it.
// Throws MediumError with one line naming the image and what is wrong.
std::unique_ptr<Medium> openDiscImage(const std::filesystem::path& image);

} // namespace common::medium
