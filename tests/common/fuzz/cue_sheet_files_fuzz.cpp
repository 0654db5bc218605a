// A cue sheet comes from any folder the finder looks at.
#include "common/cue_sheet_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view sheet(reinterpret_cast<const char*>(data), size);
    for (const std::string& name : common::cueSheetFiles(sheet))
        if (name.empty() || name.size() > size || name.find('\n') != std::string::npos)
            __builtin_trap();
    return 0;
}
