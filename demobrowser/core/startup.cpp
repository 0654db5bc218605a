#include "demobrowser/core/startup.h"

namespace demobrowser::core {

std::filesystem::path programFolder(std::string_view startName) {
    std::size_t slash = startName.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::filesystem::path(std::string(startName.substr(0, slash + 1)));
}

void enterProgramFolder(std::string_view startName) {
    std::filesystem::path folder = programFolder(startName);
    if (folder.empty())
        return;
    std::error_code ec; // a folder that cannot be entered leaves the current one
    std::filesystem::current_path(folder, ec);
}

} // namespace demobrowser::core
