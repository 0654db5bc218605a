#include "common/medium/disc_image.h"

namespace common::medium {

// Replaced by the image reader.
std::unique_ptr<Medium> openDiscImage(const std::filesystem::path& image) {
    throw MediumError(image.string() + ": disc images cannot be read yet");
}

} // namespace common::medium
