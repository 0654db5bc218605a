#pragma once

#include <SDL.h>

namespace launcher::platform {

// The SDL2 calls the cue player makes, looked up at run time: SDL2 and the sound
// libraries it pulls in load on first use (on the sound start's thread) instead of before the
// program's first line.
#define GRIMVALE_SDL_AUDIO_CALLS(X)                                                                          \
    X(SetHint)                                                                                               \
    X(InitSubSystem)                                                                                         \
    X(AudioInit)                                                                                             \
    X(AudioQuit)                                                                                             \
    X(GetError)                                                                                              \
    X(RWFromConstMem)                                                                                        \
    X(LoadWAV_RW)                                                                                            \
    X(FreeWAV)                                                                                               \
    X(NewAudioStream)                                                                                        \
    X(AudioStreamPut)                                                                                        \
    X(AudioStreamFlush)                                                                                      \
    X(AudioStreamAvailable)                                                                                  \
    X(AudioStreamGet)                                                                                        \
    X(FreeAudioStream)                                                                                       \
    X(OpenAudioDevice)                                                                                       \
    X(PauseAudioDevice)                                                                                      \
    X(LockAudioDevice)                                                                                       \
    X(UnlockAudioDevice)                                                                                     \
    X(CloseAudioDevice)

struct SdlAudio {
#define GRIMVALE_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    GRIMVALE_SDL_AUDIO_CALLS(GRIMVALE_SDL_MEMBER)
#undef GRIMVALE_SDL_MEMBER
};

// SDL2's audio calls, loaded once for the process; nullptr when SDL2 cannot be loaded
// (the launcher then plays no sound).
const SdlAudio* sdlAudio();

} // namespace launcher::platform
