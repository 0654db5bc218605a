/*
 * Cuts a command line into words with one index that moves left to right through two phases. The
 * first word goes through takeProgram, where quotes only group; the loop after it cuts the
 * remaining words and also gives backslashes a meaning. Each phase leaves the index on the first
 * character it has not consumed, so the next can carry on there. A line that is empty or all
 * blanks gives an empty list.
 */
#include "common/cmdline.h"

namespace common {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program name: up to the first blank, quotes only group.
std::string_view::size_type takeProgram(std::string_view line, std::string& out) {
    std::string_view::size_type i = 0;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (isBlank(c) && !quoted)
            break;
        else
            out += c;
    }
    return i;
}

} // namespace

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string_view::size_type i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size())
        return words;

    std::string word;
    i += takeProgram(line.substr(i), word);
    words.push_back(std::move(word));

    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        word.clear();
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            char c = line[i];
            // A run of backslashes has to be counted to its end, because only the character after
            // it decides its meaning. For \\\" the run is 3: one backslash is written and the odd
            // one makes the quote literal.
            if (c == '\\') {
                std::string_view::size_type run = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++run;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    word.append(run / 2, '\\');
                    if (run % 2 == 1) {
                        word += '"';
                        ++i;
                    }
                    // An even run leaves the quote to the next round.
                } else {
                    word.append(run, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            word += c;
            ++i;
        }
        // An empty word is kept too, so "" gives an empty argument.
        words.push_back(word);
    }
    return words;
}

} // namespace common
