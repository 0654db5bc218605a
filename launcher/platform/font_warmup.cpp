#include "launcher/platform/font_warmup.h"

#include <fontconfig/fontconfig.h>

namespace launcher::platform {

std::jthread startFontWarmup() {
    // Reading the configuration and the font caches is the bulk of the first text's cost.
    return std::jthread([] { FcInit(); });
}

} // namespace launcher::platform
