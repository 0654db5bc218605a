// DISPLAY comes from the environment.
#include "common/qt_platform.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto address =
        common::parseDisplayName(std::string_view(reinterpret_cast<const char*>(data), size));
    // The host must be shorter than the whole input, since the colon that follows it takes a
    // character as well.
    if (address && (address->number < 0 || address->host.size() >= size))
        __builtin_trap();
    return 0;
}
