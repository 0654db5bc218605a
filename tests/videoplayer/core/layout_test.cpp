/*
 * Checks the arithmetic that sizes and places the video: enlarged multiplies a size by a whole
 * factor, and centredOnScreen puts the enlarged picture in the middle of a screen.
 */
#include "videoplayer/core/layout.h"

#include <gtest/gtest.h>

namespace {

using namespace videoplayer::core;

TEST(Layout, EnlargesByTheFactor) {
    EXPECT_EQ(enlarged({160, 120}, 1), QSize(160, 120));
    EXPECT_EQ(enlarged({160, 120}, 3), QSize(480, 360));
    // Holds kEmptyVideoSize to 320 x 240.
    EXPECT_EQ(enlarged(kEmptyVideoSize, 2), QSize(640, 480));
}

struct Centred {
    QSize native;
    int factor;
    QSize screen;
    QRect expected;
};

class CentredOnScreen : public ::testing::TestWithParam<Centred> {};

TEST_P(CentredOnScreen, Places) {
    const Centred& c = GetParam();
    EXPECT_EQ(centredOnScreen(c.native, c.factor, c.screen), c.expected);
}

// Each offset is half of screen minus picture. For 160 x 120 at factor 3 that is (1280 - 480) / 2
// = 400 and (1024 - 360) / 2 = 332; for 643 on a 640 wide screen, -3 / 2 gives -1, where rounding
// down would give -2.
INSTANTIATE_TEST_SUITE_P(Cases, CentredOnScreen,
                         ::testing::Values(Centred{{160, 120}, 3, {1280, 1024}, {400, 332, 480, 360}},
                                           Centred{{320, 240}, 1, {640, 480}, {160, 120, 320, 240}},
                                           // An odd margin loses its half pixel.
                                           Centred{{161, 121}, 1, {640, 480}, {239, 179, 161, 121}},
                                           // Larger than the screen: negative offsets, cut on both sides.
                                           Centred{{640, 480}, 3, {1280, 1024}, {-320, -208, 1920, 1440}},
                                           // A negative odd margin truncates toward zero.
                                           Centred{{641, 481}, 1, {640, 480}, {0, 0, 641, 481}},
                                           Centred{{643, 483}, 1, {640, 480}, {-1, -1, 643, 483}},
                                           Centred{{320, 240}, 4, {1280, 1024}, {0, 32, 1280, 960}}));

} // namespace
