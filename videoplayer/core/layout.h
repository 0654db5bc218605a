#pragma once

#include <QRect>
#include <QSize>

namespace videoplayer::core {

// The size the video window has before a file is open, or when it cannot be opened.
inline constexpr QSize kEmptyVideoSize{320, 240};

// The video's native size enlarged by the factor.
QSize enlarged(QSize native, int factor);

// Where the enlarged video lies on a screen of the given size: centred, with negative
// offsets when it is larger than the screen (it is then cut on both sides).
QRect centredOnScreen(QSize native, int factor, QSize screen);

} // namespace videoplayer::core
