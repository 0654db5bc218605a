/*
 * Compares scaleNearest pixel by pixel with a slow floating-point answer. Source holds a numbered
 * picture and Target a buffer full of a marker value; both can add padding after each row and pass
 * the row length, padding included, in their view or span. A test scales from one to the other,
 * then checks that the picture is right and opaque and that the marker survives where nothing
 * should be written.
 */
#include "videoplayer/core/nearest_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace videoplayer::core;

// Its top byte is 0x12, while scaled pixels end up with 0xff there, so a target pixel that still
// equals this was not written.
constexpr std::uint32_t kPadding = 0x12345678u;
constexpr std::uint32_t kOpaque = 0xff000000u;

// A source of distinct pixels whose top byte is clear, as the renderer leaves it, with
// `padding` pixels of garbage after each row.
struct Source {
    int width, height, padding;
    std::vector<std::uint32_t> pixels;
    Source(int w, int h, int pad) : width(w), height(h), padding(pad) {
        pixels.assign(static_cast<size_t>((w + pad) * h), kPadding);
        // Row 1, column 2 gets 1003. Values stay distinct up to 1000 columns and are never 0.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y * (w + pad) + x)] = static_cast<std::uint32_t>(y * 1000 + x + 1);
    }
    PixelView view() const { return {pixels.data(), width, height, width + padding}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * (width + padding) + x)]; }
};

struct Target {
    int width, height, padding;
    std::vector<std::uint32_t> pixels;
    Target(int w, int h, int pad) : width(w), height(h), padding(pad) {
        pixels.assign(static_cast<size_t>((w + pad) * h), kPadding);
    }
    PixelSpan span() { return {pixels.data(), width, height, width + padding}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * (width + padding) + x)]; }
};

// The source pixel under the centre of a target pixel, worked out in real numbers.
int under(int i, int from, int to) {
    // Adding 0.5 takes the centre and makes the sum floating point: from 5 to 7 pixels, target 3
    // gives 3.5 * 5 / 7 = 2.5, so source 2.
    return static_cast<int>(std::floor((i + 0.5) * from / to));
}

struct Sizes {
    int fromWidth, fromHeight, toWidth, toHeight;
};

class NearestScale : public ::testing::TestWithParam<Sizes> {};

TEST_P(NearestScale, EveryPixelTakesTheSourcePixelUnderItsCentreAndPaddingStaysUntouched) {
    const Sizes s = GetParam();
    // The paddings differ, so using one picture's row length for the other can show up as wrong
    // pixels.
    const Source from(s.fromWidth, s.fromHeight, 3);
    Target to(s.toWidth, s.toHeight, 5);
    scaleNearest(from.view(), to.span());
    for (int y = 0; y < to.height; ++y) {
        for (int x = 0; x < to.width; ++x) {
            const std::uint32_t expected =
                from.at(under(x, from.width, to.width), under(y, from.height, to.height)) | kOpaque;
            ASSERT_EQ(to.at(x, y), expected) << "at " << x << "," << y;
        }
        for (int x = to.width; x < to.width + to.padding; ++x)
            ASSERT_EQ(to.at(x, y), kPadding) << "padding at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NearestScale,
                         ::testing::Values(Sizes{4, 3, 8, 6},      // twice
                                           Sizes{64, 48, 128, 96}, // twice, a larger picture
                                           Sizes{5, 4, 5, 4},      // the same size
                                           Sizes{4, 3, 12, 9},     // three times
                                           Sizes{5, 4, 7, 9},      // not a whole factor
                                           Sizes{4, 3, 8, 3},      // twice as wide only
                                           Sizes{4, 3, 4, 7},      // taller only
                                           Sizes{8, 6, 3, 2},      // smaller
                                           Sizes{1, 1, 5, 3},      // one pixel
                                           Sizes{7, 5, 1, 1}));    // down to one pixel

TEST(NearestScale, AtTwiceTheSizeEachPixelBecomesATwoByTwoBlock) {
    const Source from(3, 2, 0);
    Target to(6, 4, 0);
    scaleNearest(from.view(), to.span());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(to.at(x, y), from.at(x / 2, y / 2) | kOpaque) << "at " << x << "," << y;
}

TEST(NearestScale, AnEmptySourceOrTargetChangesNothing) {
    const Source from(4, 3, 0);
    // The buffers keep their full size whatever width and height are claimed, so a stray write
    // inside the target would be seen. A height of -1 counts as empty too.
    for (const Sizes& s : {Sizes{0, 3, 8, 6}, Sizes{4, 0, 8, 6}, Sizes{4, 3, 0, 6}, Sizes{4, 3, 8, -1}}) {
        Target to(8, 6, 0);
        const PixelView view{from.pixels.data(), s.fromWidth, s.fromHeight, 4};
        scaleNearest(view, {to.pixels.data(), s.toWidth, s.toHeight, 8});
        for (std::uint32_t pixel : to.pixels)
            ASSERT_EQ(pixel, kPadding);
    }
}

} // namespace
