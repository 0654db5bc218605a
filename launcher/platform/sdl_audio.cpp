#include "launcher/platform/sdl_audio.h"

#include "common/shared_library.h"

#include <memory>

namespace launcher::platform {
namespace {

// SDL2's stable library name; the development link name may be missing on a player's machine.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

std::unique_ptr<SdlAudio> load() {
    // Never closed: SDL's own threads may run until the process ends.
    void* library = common::openLibrary(kLibrary);
    if (!library)
        return nullptr;
    auto calls = std::make_unique<SdlAudio>();
    bool complete = true;
#define GRIMVALE_SDL_LOOKUP(name)                                                                            \
    calls->name = reinterpret_cast<decltype(calls->name)>(common::librarySymbol(library, "SDL_" #name));     \
    complete = complete && calls->name;
    GRIMVALE_SDL_AUDIO_CALLS(GRIMVALE_SDL_LOOKUP)
#undef GRIMVALE_SDL_LOOKUP
    return complete ? std::move(calls) : nullptr;
}

} // namespace

const SdlAudio* sdlAudio() {
    static const std::unique_ptr<SdlAudio> calls = load();
    return calls.get();
}

} // namespace launcher::platform
