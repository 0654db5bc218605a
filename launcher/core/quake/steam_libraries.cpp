/*
 * Finds Steam's folders under the user's home and the library folders they name. steamLibraries
 * takes each folder from steamRoots, tries its two libraryfolders.vdf places and hands their text
 * to parseLibraryFolders, which pulls tokens one at a time and tracks just the brace depth and one
 * pending key. Folders count as the same when their canonical paths match, and results keep the
 * order of discovery.
 */
#include "launcher/core/quake/steam_libraries.h"

#include "common/cdpath.h"
#include "common/file_status.h"
#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

constexpr std::uintmax_t kVdfLimit = 1 << 20;

// `value` is filled for text tokens; braces leave it empty.
struct Token {
    enum Kind { text, open, close } kind;
    std::string value;
};

// KeyValues tokens: quoted texts (with \\ \" \n \t escapes), bare words, braces;
// "//" comments and [$CONDITION] tags are dropped.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view text) : rest_(text) {}

    // Each pass returns or consumes at least one character, so the loop ends on any input.
    std::optional<Token> next() {
        for (;;) {
            skipBlanks();
            if (rest_.empty())
                return std::nullopt;
            char c = rest_.front();
            if (c == '/' && rest_.size() > 1 && rest_[1] == '/') {
                size_t end = rest_.find('\n');
                rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
                continue;
            }
            if (c == '{' || c == '}') {
                rest_.remove_prefix(1);
                return Token{c == '{' ? Token::open : Token::close, {}};
            }
            if (c == '"')
                return Token{Token::text, quoted()};
            std::string word = bare();
            // front() is valid because blanks, quotes and braces were ruled out above, so bare()
            // took at least one character. A quoted "[x]" does not come this way and stays a text.
            if (word.front() == '[')
                continue;
            return Token{Token::text, std::move(word)};
        }
    }

  private:
    void skipBlanks() {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would be dropped as blanks.
        while (!rest_.empty() && static_cast<unsigned char>(rest_.front()) <= ' ')
            rest_.remove_prefix(1);
    }
    // An unclosed quote takes the rest of the input, and a backslash as the very last character is
    // kept.
    std::string quoted() {
        rest_.remove_prefix(1);
        std::string out;
        while (!rest_.empty()) {
            char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == '"')
                break;
            if (c == '\\' && !rest_.empty()) {
                char e = rest_.front();
                rest_.remove_prefix(1);
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            out += c;
        }
        return out;
    }
    std::string bare() {
        size_t n = 0;
        while (n < rest_.size() && static_cast<unsigned char>(rest_[n]) > ' ' && rest_[n] != '"' &&
               rest_[n] != '{' && rest_[n] != '}')
            ++n;
        std::string word(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return word;
    }

    std::string_view rest_;
};

bool isNumber(const std::string& text) {
    // The empty check is needed because all_of is true for an empty range.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A crafted file may repeat a path many thousand times: the repeats are looked up, not searched.
void addOnce(std::vector<std::string>& list, std::set<std::string>& listed, std::string value) {
    // insert copies the value, so it is still whole when it is moved into the list.
    if (!value.empty() && listed.insert(value).second)
        list.push_back(std::move(value));
}

} // namespace

std::vector<std::string> parseLibraryFolders(std::string_view vdf) {
    std::vector<std::string> paths;
    std::set<std::string> listed;
    Tokenizer tokens(vdf);
    int depth = 0;
    // Texts pair up as key and value; a brace drops the pending key. In "LibraryFolders" { "1"
    // "/games/Steam" } the brace clears the first text, "1" becomes the key at depth 1, and the
    // path is its value.
    std::optional<std::string> key;
    while (auto token = tokens.next()) {
        if (token->kind == Token::open) {
            ++depth;
            key.reset();
        } else if (token->kind == Token::close) {
            depth = std::max(0, depth - 1);
            key.reset();
        } else if (!key) {
            key = std::move(token->value);
        } else {
            bool current = depth >= 1 && common::equalsIgnoringAsciiCase(*key, "path");
            // Numbers count at depth 1 only: in { "0" { "apps" { "10" "500" } } } the key "10"
            // sits at depth 3, so "500" is not taken for a path.
            bool older = depth == 1 && isNumber(*key);
            if (current || older)
                addOnce(paths, listed, std::move(token->value));
            key.reset();
        }
    }
    return paths;
}

std::vector<fs::path> steamRoots(const UserPlaces& places) {
    std::vector<fs::path> roots;
    // With an empty home the paths below would be relative and would be looked up in the working
    // directory.
    if (places.home.empty())
        return roots;
    for (const fs::path& home : {places.home, places.home / ".var/app/com.valvesoftware.Steam"})
        for (const fs::path& root : {home / ".steam/steam", home / ".local/share/Steam"})
            if (common::isFolder(root))
                roots.push_back(root);
    return roots;
}

std::vector<fs::path> steamLibraries(const UserPlaces& places) {
    std::vector<fs::path> libraries;
    std::set<fs::path> seen; // ~/.steam/steam is usually a link to ~/.local/share/Steam
    auto add = [&](const fs::path& library) {
        std::error_code ec;
        // canonical resolves links and fails for a folder that does not exist. The resolved path
        // serves for comparison; the list receives the path as it was spelled.
        fs::path real = fs::canonical(library, ec);
        if (ec || !common::isFolder(real) || !seen.insert(real).second)
            return;
        libraries.push_back(library);
    };
    for (const fs::path& root : steamRoots(places)) {
        add(root);
        for (const char* folder : {"steamapps", "config"}) {
            fs::path file = common::resolveCaseInsensitive(root / folder / "libraryfolders.vdf");
            if (common::FileBytes bytes = common::readWholeFile(file, kVdfLimit))
                for (const std::string& path : parseLibraryFolders(bytes.bytes))
                    add(path);
        }
    }
    return libraries;
}

} // namespace launcher::core::quake
