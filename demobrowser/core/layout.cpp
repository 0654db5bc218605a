/*
 * Does the dialog arithmetic without touching a window: font measures become base units, base
 * units turn template rectangles into pixels, and a window too big for its screen gets a new size
 * with its controls scaled to match.
 */
#include "demobrowser/core/layout.h"

#include <cstdlib>

namespace demobrowser::core {
namespace {

// a × b / c rounded half away from zero, computed without overflow.
int scaleRounded(int a, int b, int c) {
    // Division truncates towards zero, so the half takes the product's sign: 5 × 6 / 4 gives 32 /
    // 4 = 8, and -5 gives -8.
    long long p = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

} // namespace

DialogUnits dialogUnits(int alphabetWidth, int charHeight) {
    // 52 letters over 26 is twice the average: 338 gives 13, then 14 / 2 = 7.
    return {(alphabetWidth / 26 + 1) / 2, charHeight};
}

EdgeRect dialogRectToPixels(const DialogUnits& u, int x, int y, int width, int height) {
    // The far edge is scaled as a position, not as a size, so rectangles that touch in the
    // template still touch in pixels.
    return {scaleRounded(x, u.charWidth, 4), scaleRounded(y, u.charHeight, 8),
            scaleRounded(x + width, u.charWidth, 4), scaleRounded(y + height, u.charHeight, 8)};
}

std::optional<FitResult> fitDialogToScreen(const FitInput& in) {
    const EdgeRect& w = in.window;
    const bool tooWide = w.right - w.left > in.screenWidth;
    const bool tooTall = w.bottom - w.top - 50 > in.screenHeight;
    const bool screenChanged = in.screenWidth != in.storedWidth || in.screenHeight != in.storedHeight;
    // A client area without size has nothing to scale by.
    if (!(tooWide || tooTall || screenChanged) || w.right <= 0 || w.bottom <= 0)
        return std::nullopt;

    // The window's left is minus the frame's thickness: with -4 on a screen of 800, nr is 792 and
    // the new width 796.
    const int nr = in.screenWidth - 2 * std::abs(w.left);
    const int nb = in.screenHeight - 2 * std::abs(w.top);
    const float sx = float(nr) / float(w.right);
    const float sy = float(nb) / float(w.bottom);

    FitResult out;
    out.x = w.left;
    out.y = w.top;
    out.width = nr - w.left;
    out.height = nb - w.top;
    for (int i = 0; i < FitCount; ++i) {
        const EdgeRect& c = in.controls[i];
        out.controls[i] = {int(float(c.left) * sx), int(float(c.top) * sy), int(float(c.right) * sx),
                           int(float(c.bottom) * sy)};
    }
    return out;
}

} // namespace demobrowser::core
