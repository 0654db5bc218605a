/*
 * Decides whether a map name is fit to pass to the engine and, if not, throws an error that can be
 * displayed whatever bytes the name holds. requirePlainMapName relies on isPlainMapName for the
 * decision and on shown for the text.
 */
#include "launcher/core/install/map_name.h"

namespace launcher::core::install {
namespace {

bool allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The name as a terminal or a message box can show it: controls and bytes above ASCII escaped.
std::string shown(std::string_view name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The limit works out at 54, so at most 108 bytes are shown; the dots added below mark a
    // longer name.
    for (char c : name.substr(0, 2 * kMapNameLimit)) {
        auto byte = static_cast<unsigned char>(c);
        // A line break becomes \x0A. The backslash is escaped too, so a shown escape cannot be
        // confused with the same characters in the name.
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    if (name.size() > 2 * kMapNameLimit)
        out += "...";
    return out;
}

} // namespace

bool isPlainMapName(std::string_view name) {
    if (name.empty() || name.size() > kMapNameLimit || name.front() == '-')
        return false;
    for (char c : name)
        if (!allowed(c))
            return false;
    return true;
}

void requirePlainMapName(std::string_view name, std::string_view title) {
    if (isPlainMapName(name))
        return;
    std::string level = title.empty() ? std::string() : " of " + std::string(title);
    if (name.empty())
        throw MapNameError("The level" + level + " names no map");
    throw MapNameError("The map name '" + shown(name) + "'" + level +
                       " is not one Quake can be given: only letters, digits, '_' and '-', at most " +
                       std::to_string(kMapNameLimit) + " of them");
}

} // namespace launcher::core::install
