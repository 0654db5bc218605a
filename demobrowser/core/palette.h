#pragma once

#include "demobrowser/core/dib.h"

#include <array>
#include <functional>

namespace demobrowser::core {

// The display side of palette realisation: how many system colours changed.
class PaletteDisplay {
  public:
    virtual ~PaletteDisplay() = default;
    virtual int realize(const Palette& palette, bool background) = 0;
};

// Every display Qt draws on here: colours are exact, realising changes nothing.
class TrueColourDisplay final : public PaletteDisplay {
  public:
    int realize(const Palette&, bool) override { return 0; }
};

// A display of 256 colours with the usual 20 fixed colours at both ends. The
// foreground palette takes the free entries from the start; a background palette
// only adds the colours it misses to the entries still free after that.
class IndexedColourDisplay final : public PaletteDisplay {
  public:
    IndexedColourDisplay();
    int realize(const Palette& palette, bool background) override;
    const std::array<QRgb, 256>& entries() const { return entries_; }

  private:
    std::array<QRgb, 256> entries_{};
    int foregroundEnd_ = 10;
};

// The dialog's current palette: the one of the picture on view, owned by its demo.
class DialogPalette {
  public:
    // `invalidate` repaints the whole dialog after a realisation changed colours.
    DialogPalette(PaletteDisplay& display, std::function<void()> invalidate);

    // Makes `palette` current (none allowed), realises it, returns the one before.
    const Palette* set(const Palette* palette);
    const Palette* current() const { return current_; }

    // True when the realisation changed the system palette.
    bool realize(bool background = false);

    // Another window changed the system palette: take ours back in the background,
    // unless the change came from this dialog or one of its children.
    void paletteChanged(bool byThisDialog);

  private:
    PaletteDisplay& display_;
    std::function<void()> invalidate_;
    const Palette* current_ = nullptr;
};

} // namespace demobrowser::core
