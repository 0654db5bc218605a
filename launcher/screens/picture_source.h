#pragma once

#include "launcher/screens/picture.h"

#include <optional>
#include <string_view>

namespace launcher::screens {

// Pictures read ahead of the screens (the start-up's prefetch). GUI thread only.
class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // The picture of a name it holds (a null picture when it could not be read), or
    // nothing when it does not hold the name.
    virtual std::optional<Picture> take(std::string_view dataName) = 0;
};

} // namespace launcher::screens
