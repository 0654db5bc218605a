// Description files come from the CD.
#include "demobrowser/core/ini.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminating zero, so its length goes with it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"appname", "detail", "icon", "install", "picture", "run"}) {
        const std::string value = demobrowser::core::profileValue(text, "setup", key);
        // Longer values must have been cut, whatever the text holds.
        if (value.size() > demobrowser::core::kProfileValueMax)
            __builtin_trap();
    }
    return 0;
}
