/*
 * Splits the briefing text into lines, puts empty ones in front, and works out from a pixel offset
 * which lines show and when all have passed.
 */
#include "launcher/core/briefing.h"

namespace launcher::core::briefing {

std::vector<std::string> splitLines(std::string_view text) {
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break is a line too, but a closing break adds no empty one.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> scrollLines(std::string_view text) {
    std::vector<std::string> lines(LeadingEmptyLines);
    std::vector<std::string> body = splitLines(text);
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

std::vector<Row> visibleRows(int offset, std::size_t lineCount) {
    std::vector<Row> rows;
    for (int d = 0; d <= BoxHeight / LinePitch; ++d) {
        std::size_t i = static_cast<std::size_t>(d + offset / LinePitch);
        if (i < lineCount)
            rows.push_back(Row{i, d * LinePitch - offset % LinePitch});
    }
    return rows;
}

bool runOut(int offset, std::size_t lineCount) {
    return static_cast<long long>(offset) >= static_cast<long long>(lineCount) * LinePitch;
}

} // namespace launcher::core::briefing
