// The settings file may be damaged or edited by hand: parsing must never fail, and what
// was parsed must come back unchanged after writing it out again.
#include "launcher/core/settings.h"

#include <cstdint>
#include <string>

using launcher::core::ini::parse;
using launcher::core::ini::serialize;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto sections = parse(bytes);
    auto again = parse(serialize(sections));
    if (again.size() != sections.size())
        __builtin_trap();
    for (size_t i = 0; i < sections.size(); ++i) {
        if (again[i].name != sections[i].name || again[i].values.size() != sections[i].values.size())
            __builtin_trap();
        for (size_t j = 0; j < sections[i].values.size(); ++j)
            if (again[i].values[j].name != sections[i].values[j].name ||
                again[i].values[j].text != sections[i].values[j].text)
                __builtin_trap();
    }
    return 0;
}
