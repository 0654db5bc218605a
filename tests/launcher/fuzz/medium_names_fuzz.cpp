// Names a medium gives: a map name for the engine's command line and a data name below
// the CD. What the checks let through must be harmless however it was crafted.
#include "common/cdpath.h"
#include "launcher/core/install/map_name.h"
#include "launcher/core/install/medium_path.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace launcher::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (install::isPlainMapName(text)) {
        // One word the engine reads as a file name, never a separator or an option.
        if (text.empty() || text.size() > install::kMapNameLimit || text.front() == '-')
            __builtin_trap();
        for (char c : text)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                __builtin_trap();
    } else {
        try {
            install::requirePlainMapName(text, "T");
            __builtin_trap();
        } catch (const install::MapNameError& e) {
            // The message is one line of printable bytes, whatever the name held.
            for (const char* p = e.what(); *p; ++p)
                if (static_cast<unsigned char>(*p) < 0x20)
                    __builtin_trap();
        }
    }
    if (install::staysBelow(text)) {
        // Lexically the name cannot climb above the folder it is read from.
        const fs::path root("/medium/root");
        const fs::path joined = (root / common::toSlashes(text)).lexically_normal();
        if (std::mismatch(root.begin(), root.end(), joined.begin(), joined.end()).first != root.end())
            __builtin_trap();
    }
    return 0;
}
