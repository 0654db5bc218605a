#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The mission briefing's text and the geometry of its scroll: lines move up one pixel a
// step through a box of nine rows, behind seven empty lines that start the text low.
namespace launcher::core::documents::briefing {

inline constexpr int BoxLeft = 55;
inline constexpr int BoxTop = 268;
inline constexpr int BoxWidth = 402;
inline constexpr int BoxHeight = 173;
inline constexpr int FontHeight = -20;
inline constexpr int LinePitch = 1 - FontHeight;
inline constexpr int LeadingEmptyLines = 7;
inline constexpr int StepMilliseconds = 100;

// The lines as the scroller holds them: the file's lines (common::splitLines) behind the
// seven empty ones.
std::vector<std::string> scrollLines(std::string_view text);

struct Row {
    std::size_t line; // index into the scroll lines
    int y;            // top of the row in the box; may lie partly outside it
};

// The rows drawn at `offset`, for a text of `lineCount` scroll lines.
std::vector<Row> visibleRows(int offset, std::size_t lineCount);

// The text has scrolled out at `offset`.
bool runOut(int offset, std::size_t lineCount);

} // namespace launcher::core::documents::briefing
