#include "demobrowser/core/data_name.h"

#include "common/cdpath.h"
#include "common/cp1252.h"

namespace fs = std::filesystem;

namespace demobrowser::core {

fs::path resolveDataName(std::string_view name, const fs::path& folder) {
    const std::string decoded = argumentText(name);
    fs::path utf8 = common::resolveCdPath(decoded, folder);
    if (decoded == name)
        return utf8;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(utf8, ec)))
        return utf8;
    if (fs::path asWritten = common::resolveCdPath(name, folder);
        fs::exists(fs::symlink_status(asWritten, ec)))
        return asWritten;
    return utf8;
}

std::string argumentText(std::string_view word) {
    return common::fromCp1252(word).toStdString();
}

} // namespace demobrowser::core
