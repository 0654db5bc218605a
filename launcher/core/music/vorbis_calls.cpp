/*
 * Fills a table of function pointers from a library opened at run time and keeps one such table
 * for the whole process.
 */
#include "launcher/core/music/vorbis_calls.h"

#include "common/shared_library.h"

namespace launcher::core::music {

std::unique_ptr<VorbisCalls> loadVorbisCalls(const char* soname) {
    // Stays open, since the pointers found below are good only while the library is loaded.
    void* library = common::openLibrary(soname);
    if (!library)
        return nullptr;
    auto calls = std::make_unique<VorbisCalls>();
    bool complete = true;
#define GRIMVALE_VORBIS_LOOKUP(name)                                                                         \
    calls->name = reinterpret_cast<decltype(calls->name)>(common::librarySymbol(library, #name));            \
    complete = complete && calls->name;
    GRIMVALE_VORBIS_CALLS(GRIMVALE_VORBIS_LOOKUP)
#undef GRIMVALE_VORBIS_LOOKUP
    return complete ? std::move(calls) : nullptr;
}

const VorbisCalls* vorbisCalls() {
    // A failed load is kept too: later calls get null without another attempt.
    static const std::unique_ptr<VorbisCalls> calls = loadVorbisCalls(kVorbisLibrary);
    return calls.get();
}

} // namespace launcher::core::music
