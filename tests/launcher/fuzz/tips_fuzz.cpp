// The tips file is outside data: any bytes, any fraction, must give a line of the file.
#include "launcher/core/documents/tips.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the fraction.
    double r = (data[0] * 256 + data[1]) / 65536.0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string tip = launcher::core::documents::chooseTipIn(bytes, r);
    if (!tip.empty() && bytes.find(tip) == std::string_view::npos)
        __builtin_trap();
    return 0;
}
