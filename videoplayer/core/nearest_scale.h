#pragma once

#include <cstddef>
#include <cstdint>

namespace videoplayer::core {

// 32-bit pixels in memory, the rows `stride` pixels apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

struct PixelSpan {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// Fills `to` with `from` resized by repeating or leaving out whole pixels: each pixel takes
// the source pixel under its centre, so at twice the size every pixel becomes a 2x2 block, as
// these videos were made to be shown. The top byte of every pixel is set: a window with an
// alpha channel would otherwise show what lies behind it. Padding past a row's width is left
// alone. An empty source or target leaves `to` as it is.
void scaleNearest(const PixelView& from, const PixelSpan& to);

} // namespace videoplayer::core
