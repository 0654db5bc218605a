/*
 * Resizes a picture row by row, finding the source row for each target row and filling it by
 * doubling, by plain copying or through a table of source columns. The table is worked out once
 * per call, and only for widths that are neither equal nor doubled.
 */
#include "videoplayer/core/nearest_scale.h"

#include <cstring>
#include <vector>

namespace videoplayer::core {
namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;

// The source index under the centre of target index `i` of `to` when `from` are stretched over them.
int sourceIndex(int i, int from, int to) {
    // Doubling both sides keeps the half-pixel centre in whole numbers: 2 pixels stretched over 5
    // give 0, 0, 1, 1, 1. The result stays below `from` while `i` is below `to`.
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * from /
                            (2 * static_cast<std::int64_t>(to)));
}

// `width` is the target's, so half as many source pixels are read.
void doubleRow(const std::uint32_t* in, std::uint32_t* out, int width) {
    for (int x = 0; x < width / 2; ++x) {
        const std::uint32_t pixel = in[x] | kOpaque;
        out[2 * x] = pixel;
        out[2 * x + 1] = pixel;
    }
}

void copyRow(const std::uint32_t* in, std::uint32_t* out, int width) {
    for (int x = 0; x < width; ++x)
        out[x] = in[x] | kOpaque;
}

void pickRow(const std::uint32_t* in, std::uint32_t* out, const std::vector<int>& columns) {
    for (size_t x = 0; x < columns.size(); ++x)
        out[x] = in[columns[x]] | kOpaque;
}

} // namespace

void scaleNearest(const PixelView& from, const PixelSpan& to) {
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return;
    const bool doubled = to.width == 2 * from.width;
    const bool same = to.width == from.width;
    std::vector<int> columns;
    if (!doubled && !same) {
        columns.resize(static_cast<size_t>(to.width));
        for (int x = 0; x < to.width; ++x)
            columns[static_cast<size_t>(x)] = sourceIndex(x, from.width, to.width);
    }
    // Matches no source row, so the first target row is drawn in full and the copy below has a row
    // above it.
    int previous = -1;
    for (int y = 0; y < to.height; ++y) {
        const int row = sourceIndex(y, from.height, to.height);
        std::uint32_t* out = to.pixels + y * to.stride;
        if (row == previous) {
            // A repeated row is the row above it again.
            std::memcpy(out, out - to.stride, static_cast<size_t>(to.width) * sizeof *out);
            continue;
        }
        previous = row;
        const std::uint32_t* in = from.pixels + row * from.stride;
        if (doubled)
            doubleRow(in, out, to.width);
        else if (same)
            copyRow(in, out, to.width);
        else
            pickRow(in, out, columns);
    }
}

} // namespace videoplayer::core
