// A save file is the user's (or anyone's who could write the engine's folder): only its
// head is read, and what it gives must be safe to show and to hand back to the engine.
#include "launcher/core/install/map_name.h"
#include "launcher/core/quake/saved_games.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

void check(const std::optional<launcher::core::quake::SaveHeader>& header, std::size_t limit) {
    if (!header)
        return;
    if (!launcher::core::install::isPlainMapName(header->mapName) || header->skill < 0 || header->skill > 3 ||
        header->comment.find('\n') != std::string::npos || header->comment.size() >= limit)
        __builtin_trap();
    for (char c : header->mapName)
        if (c >= 'A' && c <= 'Z')
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check(launcher::core::quake::parseSaveHeader(text), launcher::core::quake::kSaveHeadLimit);
    check(launcher::core::quake::parseFteSaveHeader(text), launcher::core::quake::kFteSaveHeadLimit);
    return 0;
}
