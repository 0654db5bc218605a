// Command lines come from the demos' description files on the CD.
#include "common/cmdline.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto words = common::splitWindowsCommandLine(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t total = 0;
    for (const auto& w : words)
        total += w.size();
    // No word ever grows: every output character comes from one input character.
    if (total > size)
        __builtin_trap();
    return 0;
}
