// Steam's libraryfolders.vdf is written by another program and may be cut short or
// edited by hand: the parse must never fail, and every path it gives is one the text holds.
#include "launcher/core/quake/steam_libraries.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : launcher::core::quake::parseLibraryFolders(text))
        if (path.empty() || path.size() > text.size())
            __builtin_trap();
    return 0;
}
