// A CD's picture is outside data: whatever the bytes, the reader either refuses them or
// describes rows that lie inside them, and expanding those stays inside its buffer.
#include "launcher/core/indexed_bitmap.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto bitmap = launcher::core::readIndexedBitmap(file);
    if (!bitmap)
        return 0;
    if (bitmap->colours.empty() || bitmap->colours.size() > 256 || bitmap->width <= 0 || bitmap->height <= 0)
        __builtin_trap();
    const std::size_t pixels = std::size_t(bitmap->width) * std::size_t(bitmap->height);
    // A picture no larger than its file could describe: one byte a pixel at least.
    if (pixels > size)
        __builtin_trap();
    std::vector<std::uint32_t> out(pixels);
    launcher::core::expandIndexedBitmap(file, *bitmap, out, std::size_t(bitmap->width));
    for (std::uint32_t pixel : out)
        if ((pixel >> 24) != 0xff)
            __builtin_trap();
    return 0;
}
