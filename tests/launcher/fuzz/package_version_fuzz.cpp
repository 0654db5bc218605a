// dpkg's status file is read for an engine's version: any bytes give a short plain version or none.
#include "launcher/core/quake/package_version.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view status(reinterpret_cast<const char*>(data), size);
    for (const char* package : {"quakespasm", "fteqw"})
        if (auto version = launcher::core::quake::installedPackageVersion(status, package))
            if (version->empty() || version->size() > 32 ||
                version->find_first_of(" \n-+:~") != std::string::npos)
                __builtin_trap();
    return 0;
}
