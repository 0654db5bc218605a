// The settings file may be damaged or edited by hand: parsing must never fail, and what
// was parsed must come back unchanged after writing it out again.
#include "launcher/core/settings/settings.h"

#include <cstdint>
#include <string>

using launcher::core::settings::ini::parse;
using launcher::core::settings::ini::serialize;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto sections = parse(bytes);
    std::string written = serialize(sections);
    // What is written is UTF-8, whatever the bytes of the texts.
    for (size_t i = 0; i < written.size();) {
        auto lead = static_cast<unsigned char>(written[i]);
        size_t length = lead < 0x80                   ? 1
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                                                      : 0;
        if (length == 0 || i + length > written.size())
            __builtin_trap();
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(written[i + k]) & 0xC0) != 0x80)
                __builtin_trap();
        i += length;
    }
    auto again = parse(written);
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
