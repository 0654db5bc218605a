/*
 * Finds the file that a name from a description file means, on disk or in a medium. Both overloads
 * try the name converted to UTF-8 first and the bytes as written second, and differ at the end:
 * the disk one still returns a path when neither exists, the medium one returns nothing. For a
 * medium, the folder and name are first joined as text, and only then is the medium asked for the
 * entry.
 */
#include "demobrowser/core/data_name.h"

#include "common/cdpath.h"
#include "common/cp1252.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace demobrowser::core {

fs::path resolveDataName(std::string_view name, const fs::path& folder) {
    const std::string decoded = argumentText(name);
    fs::path utf8 = common::resolveCdPath(decoded, folder);
    // A plain ASCII name is the same in both encodings, so a second lookup could find nothing new.
    // A byte 0xFC (ü) becomes two bytes in UTF-8, and such a name goes on to the checks.
    if (decoded == name)
        return utf8;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing.
    if (fs::exists(fs::symlink_status(utf8, ec)))
        return utf8;
    if (fs::path asWritten = common::resolveCdPath(name, folder);
        fs::exists(fs::symlink_status(asWritten, ec)))
        return asWritten;
    return utf8;
}

namespace {

// `folder`'s parts and the name's joined into a data name the medium resolves, or nothing
// when the name is absolute, holds a NUL byte or climbs above the root.
std::optional<std::string> joinBelowRoot(std::string_view name, std::string_view folder) {
    if (name.empty() || name.find('\0') != std::string_view::npos || name.front() == '/' ||
        name.front() == '\\')
        return std::nullopt;
    std::vector<std::string_view> parts;
    auto add = [&parts](std::string_view text, std::string_view separators) {
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
            const std::string_view part = text.substr(start, end - start);
            if (part == "..") {
                // With no part left to drop, ".." would climb above the root, and the whole name
                // is refused.
                if (parts.empty())
                    return false;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
        return true;
    };
    // The folder goes in first so that the name's ".." can drop its parts: "demos/foo" with
    // "..\bar\x.bmp" gives "demos/bar/x.bmp". Only the name is split at backslashes; in the folder
    // they stay part of a name.
    if (!add(folder, "/") || !add(name, "/\\"))
        return std::nullopt;
    std::string joined;
    for (std::string_view part : parts)
        joined = common::medium::joinMediumPath(joined, part);
    return joined;
}

std::optional<std::string> resolveBelow(const common::medium::Medium& medium, std::string_view name,
                                        std::string_view folder) {
    const std::optional<std::string> joined = joinBelowRoot(name, folder);
    return joined ? medium.resolve(*joined) : std::nullopt;
}

} // namespace

std::optional<std::string> resolveDataName(const common::medium::Medium& medium, std::string_view name,
                                           std::string_view folder) {
    const std::string decoded = argumentText(name);
    if (std::optional<std::string> path = resolveBelow(medium, decoded, folder))
        return path;
    if (decoded != name)
        return resolveBelow(medium, name, folder);
    return std::nullopt;
}

std::string argumentText(std::string_view word) {
    return common::fromCp1252(word).toStdString();
}

} // namespace demobrowser::core
