// Demo pictures come from the CD.
#include "demobrowser/core/dib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const unsigned char> file(data, size);
    demobrowser::core::Dib dib = demobrowser::core::decodeDib(file);
    // A colour table has 2, 16 or 256 entries, or none; any other size stops the run.
    if (!dib.palette.empty() && dib.palette.size() != 2 && dib.palette.size() != 16 &&
        dib.palette.size() != 256)
        __builtin_trap();
    // Reading the last pixel touches the far end of the image's storage.
    if (!dib.image.isNull())
        (void)dib.image.pixel(dib.image.width() - 1, dib.image.height() - 1);
    return 0;
}
