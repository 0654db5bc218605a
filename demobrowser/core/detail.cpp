#include "demobrowser/core/detail.h"

#include <fstream>
#include <iterator>

namespace vantrel::core {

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
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return detailText(bytes);
}

} // namespace vantrel::core
