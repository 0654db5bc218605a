#pragma once

#include <array>
#include <optional>

namespace demobrowser::core {

// A rectangle by its four edges, as dialog templates give it: right and bottom lie just
// outside it.
struct EdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const EdgeRect&) const = default;
};

// The dialog font's base units: average character width and character height.
struct DialogUnits {
    int charWidth = 6;
    int charHeight = 13;
};

// Average width as the system takes it: the width of the 52 letters A–Z a–z, over 26,
// rounded half up after halving.
DialogUnits dialogUnits(int alphabetWidth, int charHeight);

// A template rectangle (x, y, width, height in dialog units) in pixels: x × width / 4,
// y × height / 8, each edge rounded.
EdgeRect dialogRectToPixels(const DialogUnits& units, int x, int y, int width, int height);

// The controls that shrink with the dialog, in this order.
enum FitControl { FitDetail, FitList, FitExit, FitInstall, FitExplore, FitRun, FitCount };

struct FitInput {
    int screenWidth = 0, screenHeight = 0;
    int storedWidth = 0, storedHeight = 0;   // screen size taken at construction
    EdgeRect window;                         // window rectangle in client coordinates
    std::array<EdgeRect, FitCount> controls; // in client coordinates
};

struct FitResult {
    int x = 0, y = 0, width = 0, height = 0; // the window's new place and size
    std::array<EdgeRect, FitCount> controls;
};

// Shrinks a dialog that does not fit the screen: none when it fits as it is.
std::optional<FitResult> fitDialogToScreen(const FitInput& in);

} // namespace demobrowser::core
