#include "videoplayer/core/layout.h"

namespace videoplayer::core {

QSize enlarged(QSize native, int factor) {
    return {native.width() * factor, native.height() * factor};
}

QRect centredOnScreen(QSize native, int factor, QSize screen) {
    const QSize size = enlarged(native, factor);
    // Integer division truncates toward zero, also for a negative margin.
    return {QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2), size};
}

} // namespace videoplayer::core
