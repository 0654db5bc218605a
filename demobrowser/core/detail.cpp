#include "demobrowser/core/detail.h"

#include "common/files.h"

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
        text.append(piece.substr(0, piece.find('\0')));
        bytes.remove_prefix(length);
    }
    return text;
}

std::string readDetailFile(const std::filesystem::path& file) {
    const common::FileBytes bytes = common::readWholeFile(file, kDetailFileLimit);
    return bytes ? detailText(bytes.bytes) : std::string();
}

} // namespace demobrowser::core
