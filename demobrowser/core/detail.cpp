/*
 * Reads a demo's detail file and cuts its bytes into the text to show; a name that does not
 * resolve or a file that cannot be read gives an empty text.
 */
#include "demobrowser/core/detail.h"

#include "demobrowser/core/data_name.h"

#include <algorithm>

namespace demobrowser::core {

std::string detailText(std::string_view bytes) {
    constexpr std::size_t kPiece = 255;
    std::string text;
    while (!bytes.empty()) {
        std::size_t length = std::min(kPiece, bytes.size());
        if (std::size_t lf = bytes.substr(0, length).find('\n'); lf != std::string_view::npos)
            length = lf + 1;
        std::string_view piece = bytes.substr(0, length);
        // The rest of the piece is dropped, its line feed included: "ab", a zero byte, "cd", a
        // line feed and "ef" give "abef".
        text.append(piece.substr(0, piece.find('\0')));
        bytes.remove_prefix(length);
    }
    return text;
}

std::string readDetailFile(const common::medium::Medium& medium, std::string_view name,
                           std::string_view folder) {
    const std::optional<std::string> path = resolveDataName(medium, name, folder);
    if (!path)
        return {};
    try {
        return detailText(common::medium::readWholeFile(medium, *path, kDetailFileLimit));
    } catch (const common::medium::MediumError&) {
        return {};
    }
}

} // namespace demobrowser::core
