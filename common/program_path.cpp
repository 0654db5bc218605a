/*
 * Tries the folders of a colon-separated list in turn and returns the first match that isProgram()
 * accepts; "bin::/usr/bin" leads to a single lookup, in /usr/bin.
 */
#include "common/program_path.h"

#include "common/file_status.h"

namespace common {

std::filesystem::path findProgramOnPath(std::string_view name, std::string_view path) {
    for (std::string_view rest = path;;) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (folder.starts_with('/')) {
            std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (isProgram(candidate))
                return candidate;
        }
        // The last folder has no colon after it, so the end is tested after its lookup.
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

} // namespace common
