#include "demobrowser/core/palette.h"

#include <gtest/gtest.h>

namespace {

using namespace vantrel::core;

Palette solid(QRgb colour, int n = 16) {
    return Palette(size_t(n), colour);
}

Palette ramp(int base) {
    Palette p;
    for (int i = 0; i < 16; ++i)
        p.push_back(qRgb(base + i, 100, 200));
    return p;
}

TEST(CurrentPalette, TrueColourDisplayNeverChangesAnything) {
    TrueColourDisplay display;
    int repaints = 0;
    CurrentPalette current(display, [&] { ++repaints; });
    Palette a = ramp(0);
    EXPECT_EQ(current.set(&a), nullptr);
    EXPECT_EQ(current.current(), &a);
    EXPECT_FALSE(current.realize());
    EXPECT_EQ(repaints, 0);
}

TEST(CurrentPalette, EachShownPictureIsRealisedInTheForeground) {
    SystemPalette256 display;
    int repaints = 0;
    CurrentPalette current(display, [&] { ++repaints; });
    Palette a = ramp(0), b = ramp(50);
    EXPECT_EQ(current.set(&a), nullptr);
    EXPECT_EQ(display.entries()[10], a[0]);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(current.set(&b), &a);
    EXPECT_EQ(display.entries()[10], b[0]);
    EXPECT_EQ(repaints, 2);
    // Realising the same palette again changes nothing and repaints nothing.
    EXPECT_FALSE(current.realize());
    EXPECT_EQ(repaints, 2);
}

TEST(CurrentPalette, TakesItsColoursBackInTheBackgroundAfterAnotherProgram) {
    SystemPalette256 display;
    int repaints = 0;
    CurrentPalette current(display, [&] { ++repaints; });
    Palette ours = ramp(0);
    current.set(&ours);
    // Another program realises its palette in the foreground.
    display.realize(solid(qRgb(7, 7, 7)), false);
    current.paletteChanged(false);
    EXPECT_EQ(repaints, 2);
    const auto& e = display.entries();
    for (QRgb colour : ours)
        EXPECT_NE(std::find(e.begin(), e.end(), colour), e.end());
}

TEST(CurrentPalette, OwnChangeStartsNoRealisation) {
    SystemPalette256 display;
    int repaints = 0;
    CurrentPalette current(display, [&] { ++repaints; });
    Palette ours = ramp(0);
    current.set(&ours);
    display.realize(solid(qRgb(7, 7, 7)), false);
    current.paletteChanged(true);
    EXPECT_EQ(repaints, 1);
}

TEST(CurrentPalette, NoneOrAnEmptyPaletteRealisesNothing) {
    SystemPalette256 display;
    int repaints = 0;
    CurrentPalette current(display, [&] { ++repaints; });
    EXPECT_FALSE(current.realize());
    Palette trueColour;
    current.set(&trueColour);
    EXPECT_FALSE(current.realize());
    EXPECT_EQ(current.set(nullptr), &trueColour);
    EXPECT_EQ(repaints, 0);
}

} // namespace
