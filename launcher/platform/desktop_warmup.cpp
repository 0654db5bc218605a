#include "launcher/platform/desktop_warmup.h"

#include <QDBusConnection>
#include <QFontDatabase>

namespace launcher::platform {

std::jthread startDesktopWarmup(std::jthread fontWarmup) {
    return std::jthread([fonts = std::move(fontWarmup)]() mutable {
        QDBusConnection::sessionBus();
        // Listing the fonts while fontconfig still loads would load its configuration twice.
        if (fonts.joinable())
            fonts.join();
        QFontDatabase::families();
    });
}

} // namespace launcher::platform
