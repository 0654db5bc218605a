// A title typed on the command line is matched against the catalogue's titles, both
// outside data: the first line is what was typed, the other lines are the titles.
#include "common/cp1252.h"
#include "launcher/core/catalogue/title_match.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\n');
    const std::string_view typed = input.substr(0, end);
    std::vector<std::string> titles;
    for (size_t start = end; start != std::string_view::npos && start < input.size();) {
        const size_t next = input.find('\n', start + 1);
        titles.emplace_back(
            input.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        start = next;
    }
    const auto isTitle = [&](const std::string& t) {
        return std::find(titles.begin(), titles.end(), t) != titles.end();
    };
    const launcher::core::catalogue::TitleMatch match = launcher::core::catalogue::matchTitle(titles, typed);
    // A match is one of the titles and leaves no near ones; near ones are titles too.
    if (match.title && (!isTitle(*match.title) || !match.near.empty()))
        __builtin_trap();
    if (!std::all_of(match.near.begin(), match.near.end(), isTitle))
        __builtin_trap();
    // Whatever the bytes, the terminal gets UTF-8 (the command line prints titles so), and
    // no control character: neither C0 nor DEL nor C1 (U+0080..U+009F, bytes C2 80..C2 9F).
    for (const std::string& title : titles) {
        const std::string shown = common::cp1252ForTerminal(title);
        if (!isUtf8(shown))
            __builtin_trap();
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto byte = static_cast<unsigned char>(shown[i]);
            if (byte < 0x20 || byte == 0x7f ||
                (byte == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xA0))
                __builtin_trap();
        }
    }
    return 0;
}
