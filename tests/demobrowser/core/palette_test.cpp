/*
 * Checks when a dialog's palette is put into the display's colour table and when that causes a
 * repaint. set() makes a palette current and returns the one before it, realize() tells whether
 * the display changed, and paletteChanged() reacts to a change by this or another program. The
 * repaint counter shows which of these calls had an effect.
 */
#include "demobrowser/core/palette.h"

#include <gtest/gtest.h>

namespace {

using namespace demobrowser::core;

Palette solid(QRgb colour, int n = 16) {
    return Palette(size_t(n), colour);
}

Palette ramp(int base) {
    Palette p;
    for (int i = 0; i < 16; ++i)
        p.push_back(qRgb(base + i, 100, 200));
    return p;
}

// A dialog's current palette on a 256-colour display, counting repaints.
struct OnPaletteDisplay : ::testing::Test {
    // The display and the counter come before the palette object that uses them, so they are
    // constructed earlier and destroyed later.
    IndexedColourDisplay display;
    int repaints = 0;
    DialogPalette current{display, [this] { ++repaints; }};
    Palette ours = ramp(0);
};

TEST(DialogPalette, TrueColourDisplayNeverChangesAnything) {
    TrueColourDisplay display;
    int repaints = 0;
    DialogPalette current(display, [&] { ++repaints; });
    // set() keeps the address, as current() shows below, so a palette must live as long as it is
    // current.
    Palette a = ramp(0);
    EXPECT_EQ(current.set(&a), nullptr);
    EXPECT_EQ(current.current(), &a);
    EXPECT_FALSE(current.realize());
    EXPECT_EQ(repaints, 0);
}

TEST_F(OnPaletteDisplay, EachShownPictureIsRealisedInTheForeground) {
    Palette& a = ours;
    Palette b = ramp(50);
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

TEST_F(OnPaletteDisplay, TakesItsColoursBackInTheBackgroundAfterAnotherProgram) {
    current.set(&ours);
    // Another program realises its palette in the foreground.
    display.realize(solid(qRgb(7, 7, 7)), false);
    current.paletteChanged(false);
    // One repaint came from set() and one from taking the colours back.
    EXPECT_EQ(repaints, 2);
    const auto& e = display.entries();
    // In the background the colours may land at other entries, so the whole table is searched
    // instead of entry 10.
    for (QRgb colour : ours)
        EXPECT_NE(std::find(e.begin(), e.end(), colour), e.end());
}

TEST_F(OnPaletteDisplay, OwnChangeStartsNoRealisation) {
    current.set(&ours);
    display.realize(solid(qRgb(7, 7, 7)), false);
    // True marks the change as the dialog's own, so the count stays at the one repaint from set().
    current.paletteChanged(true);
    EXPECT_EQ(repaints, 1);
}

TEST_F(OnPaletteDisplay, NoneOrAnEmptyPaletteRealisesNothing) {
    EXPECT_FALSE(current.realize());
    // An empty palette stands for a picture without a colour table. It still becomes current, as
    // the pointer returned by set(nullptr) shows.
    Palette trueColour;
    current.set(&trueColour);
    EXPECT_FALSE(current.realize());
    EXPECT_EQ(current.set(nullptr), &trueColour);
    EXPECT_EQ(repaints, 0);
}

} // namespace
