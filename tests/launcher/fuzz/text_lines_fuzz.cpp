// Author and description texts of the catalogue, split into the lines the panel shows.
#include "common/text.h"
#include "launcher/core/text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t total = 0;
    for (const auto& line : common::splitLines(bytes)) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            __builtin_trap();
        total += line.size();
    }
    if (total > size)
        __builtin_trap();
    launcher::core::lowerBytes(bytes);
    return 0;
}
