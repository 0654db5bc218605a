/*
 * Checks the arithmetic that shrinks or stretches a dialog to its screen, and the conversion from
 * dialog units to pixels. The fitting tests start from one worked example and change a single
 * condition at a time. An empty optional means that the dialog is to be left as it is.
 */
#include "demobrowser/core/layout.h"

#include <gtest/gtest.h>

namespace {

using namespace demobrowser::core;

FitInput exampleInput(int screenW, int screenH) {
    FitInput in;
    // Stored and current screen sizes start out equal, so only the window's size can call for a
    // fit until a test changes one of them.
    in.screenWidth = in.storedWidth = screenW;
    in.screenHeight = in.storedHeight = screenH;
    in.window = {-3, -22, 837, 532};
    in.controls[FitList] = {15, 16, 398, 138};
    in.controls[FitDetail] = {15, 146, 398, 357};
    in.controls[FitInstall] = {83, 390, 210, 414};
    in.controls[FitRun] = {218, 390, 345, 414};
    in.controls[FitExplore] = {353, 390, 480, 414};
    in.controls[FitExit] = {488, 390, 615, 414};
    return in;
}

TEST(FitDialogToScreen, ShrinksAsInTheWorkedExample) {
    std::optional<FitResult> fit = fitDialogToScreen(exampleInput(640, 480));
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->x, -3);
    EXPECT_EQ(fit->y, -22);
    // 640 - 3 and 480 - 22: the negative origin is taken off the screen size, which puts the new
    // right and bottom edges at 634 and 436.
    EXPECT_EQ(fit->width, 637);
    EXPECT_EQ(fit->height, 458);
    const EdgeRect list = fit->controls[FitList];
    EXPECT_EQ(list.left, 11);
    EXPECT_EQ(list.top, 13);
    // The old window is 840 by 554, so 383 * 637 / 840 = 290.4 and 122 * 458 / 554 = 100.9, both
    // rounded down.
    EXPECT_EQ(list.width(), 290);
    EXPECT_EQ(list.height(), 100);
    // Every shrunk control stays inside the new client area.
    for (const EdgeRect& c : fit->controls) {
        EXPECT_LE(c.right, 634);
        EXPECT_LE(c.bottom, 436);
    }
}

TEST(FitDialogToScreen, MovesNothingWhenTheDialogFits) {
    EXPECT_FALSE(fitDialogToScreen(exampleInput(1024, 768)));
    // Up to 50 pixels taller than the screen is still taken as fitting.
    EXPECT_FALSE(fitDialogToScreen(exampleInput(1024, 520)));
    // The window is 554 high: 54 more than this screen, against 34 more than the one before.
    EXPECT_TRUE(fitDialogToScreen(exampleInput(1024, 500)));
}

TEST(FitDialogToScreen, ScalesWhenTheScreenChangedSinceConstruction) {
    FitInput in = exampleInput(1024, 768);
    in.storedWidth = 800;
    std::optional<FitResult> fit = fitDialogToScreen(in);
    ASSERT_TRUE(fit);
    // Scaling up to the larger screen.
    EXPECT_GT(fit->controls[FitList].width(), 383);
}

TEST(FitDialogToScreen, RefusesAnEmptyClientArea) {
    FitInput in = exampleInput(100, 100);
    in.window = {-3, -22, 0, 0};
    EXPECT_FALSE(fitDialogToScreen(in));
}

TEST(DialogUnits, MapLikeTheSystem) {
    // 8-point MS Sans Serif: alphabet 312 pixels wide, 13 high, gives 6 × 13.
    const DialogUnits u = dialogUnits(312, 13);
    EXPECT_EQ(u.charWidth, 6);
    EXPECT_EQ(u.charHeight, 13);
    EXPECT_EQ(dialogRectToPixels(u, 0, 0, 417, 261), (EdgeRect{0, 0, 626, 424}));
    // Edges are rounded each: 245×75 at (10, 10).
    EXPECT_EQ(dialogRectToPixels(u, 10, 10, 245, 75), (EdgeRect{15, 16, 383, 138}));
    // 55 * 6 / 4 = 82.5 becomes 83 and 140 * 6 / 4 = 210, so the width is 127, where rounding 85
    // units alone would give 128.
    EXPECT_EQ(dialogRectToPixels(u, 55, 240, 85, 15), (EdgeRect{83, 390, 210, 414}));
}

} // namespace
