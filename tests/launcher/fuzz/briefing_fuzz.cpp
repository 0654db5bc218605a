// Any bytes as the briefing's text file: its lines and every scroll step's rows.
#include "launcher/core/documents/briefing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace b = launcher::core::documents::briefing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = b::scrollLines(text);
    size_t bytes = 0;
    for (const auto& line : lines) {
        // The length is given because the text contains a NUL, where a plain literal would end.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            std::abort();
        bytes += line.size();
    }
    // Splitting may drop bytes such as line ends but must not add or repeat any.
    if (bytes > size)
        std::abort();
    // The offset at which the whole text has scrolled by. Steps of 7 sample the way there, and at
    // the end runOut must agree.
    const int last = static_cast<int>(lines.size()) * b::LinePitch;
    for (int offset = 1; offset <= last; offset += 7)
        for (const auto& row : b::visibleRows(offset, lines.size()))
            if (row.line >= lines.size() || row.y <= -b::LinePitch || row.y > b::BoxHeight)
                std::abort();
    if (!b::runOut(last, lines.size()))
        std::abort();
    return 0;
}
