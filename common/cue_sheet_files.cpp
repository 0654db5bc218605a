/*
 * Walks a cue sheet line by line and collects the name from each FILE line, in sheet order and
 * with duplicates kept. The views only move over the caller's text; a name is copied when it is
 * added to the result.
 */
#include "common/cue_sheet_files.h"

#include <algorithm>

namespace common {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view word) {
    // Only the text is folded to upper case, so `word` must be given in capitals.
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char w, char t) { return w == (t >= 'a' && t <= 'z' ? char(t - 32) : t); });
}

} // namespace

std::vector<std::string> cueSheetFiles(std::string_view sheet) {
    std::vector<std::string> files;
    while (!sheet.empty()) {
        // A CRLF ends two lines, the second one empty, which the FILE test drops.
        const std::size_t end = std::min(sheet.find_first_of("\r\n"), sheet.size());
        std::string_view line = sheet.substr(0, end);
        sheet.remove_prefix(std::min(end + 1, sheet.size()));
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (!startsWithNoCase(line, "FILE") || line.size() < 5 || (line[4] != ' ' && line[4] != '\t'))
            continue;
        line.remove_prefix(5);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        std::string_view name;
        if (line.starts_with('"')) {
            const std::size_t close = line.find('"', 1);
            // Without a closing quote the name's end is unknown, so the line is skipped.
            if (close == std::string_view::npos)
                continue;
            name = line.substr(1, close - 1);
        } else {
            name = line.substr(0, std::min(line.find_first_of(" \t"), line.size()));
        }
        if (!name.empty())
            files.emplace_back(name);
    }
    return files;
}

} // namespace common
