#pragma once

#include <stdexcept>

namespace common::medium {

// What is wrong inside a disc image, without the image's name: openDiscImage() adds it.
class ImageFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace common::medium
