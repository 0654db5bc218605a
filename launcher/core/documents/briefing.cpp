/*
 * Maps a scroll offset in pixels to the text rows to draw, each LinePitch (21) high.
 */
#include "launcher/core/documents/briefing.h"

#include "common/text.h"

namespace launcher::core::documents::briefing {

std::vector<std::string> scrollLines(std::string_view text) {
    std::vector<std::string> lines(LeadingEmptyLines);
    std::vector<std::string> body = common::splitLines(text);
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
    // Ten lines run out at offset 210.
    return static_cast<long long>(offset) >= static_cast<long long>(lineCount) * LinePitch;
}

} // namespace launcher::core::documents::briefing
