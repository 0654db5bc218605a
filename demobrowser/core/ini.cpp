/*
 * Looks up one value in INI text in a single forward pass over views, copying nothing but the
 * value it returns. Each line is cut off the front, trimmed, and taken as a section header or a
 * key line, while two flags remember where the pass stands. The file variant reads the bytes under
 * a size limit and hands them to the same pass.
 */
#include "demobrowser/core/ini.h"

#include "common/files.h"
#include "common/text.h"

namespace demobrowser::core {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    // The '\r' is dropped at the end alone, so CRLF lines match like LF ones.
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view v) {
    // The size check keeps a lone quote from serving as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

std::string profileValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    bool sectionSeen = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // Without a newline the rest was the last line. Adding 1 to npos would wrap to 0 and keep
        // the same text for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        if (!line.empty() && line.front() == '[') {
            // Only the first section of that name counts.
            if (sectionSeen)
                return {};
            std::size_t close = line.find(']');
            // For "[abc]" close is 4, which leaves 3 characters from index 1. Without a "]" the
            // rest of the line is the name.
            std::string_view name =
                trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = common::equalsIgnoringAsciiCase(name, section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !common::equalsIgnoringAsciiCase(trim(line.substr(0, eq)), key))
            continue;
        // Trimming comes before unquoting, so blanks inside the quotes survive, and the quotes do
        // not count towards the limit.
        std::string_view value = unquote(trim(line.substr(eq + 1)));
        return std::string(value.substr(0, kProfileValueMax));
    }
    return {};
}

std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key) {
    const common::FileBytes text = common::readWholeFile(file, kDescriptionFileLimit);
    return text ? profileValue(text.bytes, section, key) : std::string();
}

} // namespace demobrowser::core
