// CloneCD sheets come beside the images players download.
#include "common/medium/ccd_sheet.h"
#include "common/medium/image_fault.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace common::medium;
    // The 17 extra bytes make the size no multiple of 2352, so the parser also has to cope with a
    // partial sector at the end.
    constexpr std::uint64_t kImgBytes = 2352 * 1000 + 17;
    try {
        // The start is compared first, so the unsigned subtraction after it cannot wrap below
        // zero.
        for (const Track& track :
             parseCcdSheet(std::string_view(reinterpret_cast<const char*>(data), size), kImgBytes))
            if (track.start > kImgBytes || track.sectors * track.stride > kImgBytes - track.start)
                __builtin_trap();
    } catch (const ImageFault&) {
    }
    return 0;
}
