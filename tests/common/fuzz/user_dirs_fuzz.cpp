// user-dirs.dirs is the user's file, written by hand as often as not.
#include "common/user_dirs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto folder = common::userDirFrom(text, "XDG_DOWNLOAD_DIR", "/home/ann"); folder)
        if (!folder->is_absolute())
            __builtin_trap();
    return 0;
}
