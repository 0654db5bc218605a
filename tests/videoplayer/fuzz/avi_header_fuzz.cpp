// The header of an AVI file as the player reads it before playing.
#include "videoplayer/core/avi_header.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = reinterpret_cast<const std::byte*>(data);
    const auto frame = videoplayer::core::aviFrameSize({bytes, size});
    if (frame &&
        (frame->width() < 1 || frame->height() < 1 || frame->width() > 16384 || frame->height() > 16384))
        std::abort();
    return 0;
}
