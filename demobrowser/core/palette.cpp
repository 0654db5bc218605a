/*
 * Keeps a 256-entry colour table and the dialog's current palette in step. The dialog's side hands
 * its palette to the display, which answers with the number of entries it changed, and a count
 * above zero triggers the repaint callback. A foreground call records where its colours end, and
 * later background calls start from there.
 */
#include "demobrowser/core/palette.h"

#include <algorithm>

namespace demobrowser::core {
namespace {
constexpr int kFixedEntries = 10; // fixed entries at each end
} // namespace

IndexedColourDisplay::IndexedColourDisplay() {
    entries_.fill(qRgb(0, 0, 0));
    for (int i = 0; i < kFixedEntries; ++i) {
        entries_[i] = qRgb(i * 20, i * 20, i * 20);
        entries_[255 - i] = qRgb(255 - i * 20, 255 - i * 20, 255 - i * 20);
    }
}

int IndexedColourDisplay::realize(const Palette& palette, bool background) {
    int changed = 0;
    auto put = [&](int slot, QRgb colour) {
        // Equal colours are not counted, so realising the same palette twice in a row reports 0
        // and causes no second repaint.
        if (entries_[slot] != colour) {
            entries_[slot] = colour;
            ++changed;
        }
    };
    const int last = 256 - kFixedEntries;
    if (!background) {
        int slot = kFixedEntries;
        for (QRgb colour : palette) {
            // Slots 10 to 245 take 236 colours; the rest of a longer palette is dropped.
            if (slot == last)
                break;
            put(slot++, colour);
        }
        foregroundEnd_ = slot;
        return changed;
    }
    // foregroundEnd_ is left alone here, so the next background palette starts at the same slot
    // and overwrites this one.
    int slot = foregroundEnd_;
    for (QRgb colour : palette) {
        if (slot == last)
            break;
        // The search covers the slots filled so far and the ten at the end, so a colour repeated
        // within the palette takes one slot.
        if (std::find(entries_.begin(), entries_.begin() + slot, colour) == entries_.begin() + slot &&
            std::find(entries_.begin() + last, entries_.end(), colour) == entries_.end())
            put(slot++, colour);
    }
    return changed;
}

DialogPalette::DialogPalette(PaletteDisplay& display, std::function<void()> invalidate)
    : display_(display), invalidate_(std::move(invalidate)) {}

const Palette* DialogPalette::set(const Palette* palette) {
    const Palette* previous = current_;
    // The pointer is kept without ownership: the palette must outlive its time as the current one.
    current_ = palette;
    realize();
    return previous;
}

bool DialogPalette::realize(bool background) {
    // A palette without entries (a true-colour picture) cannot be selected: nothing to realise.
    if (!current_ || current_->empty())
        return false;
    if (display_.realize(*current_, background) == 0)
        return false;
    if (invalidate_)
        invalidate_();
    return true;
}

void DialogPalette::paletteChanged(bool byThisDialog) {
    if (!byThisDialog)
        realize(true);
}

} // namespace demobrowser::core
