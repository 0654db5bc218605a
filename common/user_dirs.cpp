/*
 * Finds the user's download folder from the user-dirs.dirs file, then from the given variable,
 * then from the home folder. downloadFolderFor reads the file, userDirFrom picks the assignment
 * out of its lines, and value turns the quoted text into a path. An entry in a form not accepted
 * counts as absent, so the next source is used.
 */
#include "common/user_dirs.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace common {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The file is a list of shell assignments in one restricted form; a value in any other
// (other variables, escapes) is not guessed at.
std::optional<fs::path> value(std::string_view quoted, const fs::path& home) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    // The search starts after a leading "$HOME" so that its own dollar sign is not refused;
    // "$HOME/$X" still is.
    if (inner.find_first_of("\"\\`$", inner.starts_with("$HOME") ? 5 : 0) != std::string_view::npos)
        return std::nullopt;
    if (inner.starts_with("$HOME")) {
        const std::string_view rest = inner.substr(5);
        // "$HOMEX" would be another variable, not a folder under home.
        if (!rest.empty() && rest.front() != '/')
            return std::nullopt;
        if (home.empty())
            return std::nullopt;
        // The slash is removed because joining an absolute path would replace home altogether.
        // Both "$HOME" and "$HOME/" give home itself.
        return rest.size() <= 1 ? home : home / rest.substr(1);
    }
    if (!inner.starts_with('/'))
        return std::nullopt;
    return fs::path(inner);
}

} // namespace

std::optional<fs::path> userDirFrom(std::string_view text, std::string_view variable, const fs::path& home) {
    std::optional<fs::path> found;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline has end equal to the size, and removing one more byte
        // would run past the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with("export "))
            line = trimmed(line.substr(7));
        // The equals sign must follow the name directly, so XDG_DOWNLOAD_DIR2 does not match
        // XDG_DOWNLOAD_DIR.
        if (line.size() <= variable.size() || !line.starts_with(variable) || line[variable.size()] != '=')
            continue;
        // A later assignment that cannot be read leaves the earlier value standing.
        if (auto path = value(trimmed(line.substr(variable.size() + 1)), home))
            found = std::move(path);
    }
    return found;
}

fs::path downloadFolderFor(const std::string& configHome, const std::string& home,
                           const std::optional<std::string>& downloadVariable) {
    const fs::path config = !configHome.empty() ? fs::path(configHome)
                            : !home.empty()     ? fs::path(home) / ".config"
                                                : fs::path();
    if (!config.empty()) {
        std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
        std::string text;
        // A few hundred bytes in practice; a larger file is not read whole.
        text.resize(64 * 1024);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file that could not be opened gives a count of 0, hence an empty text and no entry.
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (auto folder = userDirFrom(text, "XDG_DOWNLOAD_DIR", home))
            return *folder;
    }
    if (downloadVariable && !downloadVariable->empty())
        return *downloadVariable;
    return home;
}

} // namespace common
