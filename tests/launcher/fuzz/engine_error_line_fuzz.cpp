// An engine's output, reduced to the one line shown on the status line and the terminal.
#include "launcher/core/quake/engine_watch.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string line = launcher::core::quake::engineErrorLine(bytes, 1);
    if (line.empty())
        __builtin_trap();
    const QString shown = QString::fromStdString(line);
    if (shown.size() > 200)
        __builtin_trap();
    for (QChar c : shown)
        if (!c.isPrint())
            __builtin_trap(); // a control character would reach the screen or the terminal
    return 0;
}
