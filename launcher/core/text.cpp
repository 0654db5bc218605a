/*
 * Folds case one byte at a time by fixed ranges, so the result keeps its length and does not
 * change with the locale.
 */
#include "launcher/core/text.h"

#include <algorithm>

namespace launcher::core {

char lowerByte(char c) {
    // Where char is signed, 0xC0 would be negative and miss the second range.
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<char>(b + 0x20);
    return c;
}

std::string lowerBytes(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerByte);
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerByte(x) == lowerByte(y); });
}

} // namespace launcher::core
