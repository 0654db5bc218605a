// A pak file is the user's (or a medium's) and may be cut short or damaged: the header's
// place is checked before anything is read, and every name comes from the directory.
#include "launcher/core/quake/pak_directory.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view pak(reinterpret_cast<const char*>(data), size);
    auto place = launcher::core::quake::parsePakHeader(pak, size);
    if (!place)
        return 0;
    if (place->offset + place->length > size || place->length % 64 != 0)
        __builtin_trap();
    std::string_view directory = pak.substr(place->offset, place->length);
    for (std::string_view name : launcher::core::quake::parsePakDirectory(directory, size))
        if (name.empty() || name.size() > 56 || name.find('\0') != std::string_view::npos ||
            name.data() < directory.data() || name.data() + name.size() > directory.data() + directory.size())
            __builtin_trap();
    return 0;
}
