/*
 * Plays one wave sound at a time through an SDL audio device. open() converts the whole file to
 * the device's format up front, so the callback fill() only copies bytes from memory. The two
 * sides share the fields of Device: fill() runs on SDL's thread, and the player's methods reach
 * the playing state through locked(). open() also opens the device when there is none yet; it then
 * stays until the player is destroyed, so close() only drops the sound.
 */
#include "launcher/platform/cue_player.h"

#include <cstdint>

#include "launcher/platform/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace launcher::platform {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;

// Only once sdlAudio() has loaded.
const SdlAudio& sdl() {
    return *sdlAudio();
}

} // namespace

bool startSoundSystem() {
    // A failure is kept as well: later calls return false without another try.
    static const bool started = [] {
        if (!sdlAudio())
            return false;
        // Ctrl-C must still stop the program.
        sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl().InitSubSystem(SDL_INIT_AUDIO) == 0)
            return true;
        return sdl().AudioInit("dummy") == 0;
    }();
    return started;
}

namespace {

// Converts to 16-bit stereo at 44100 Hz, so one second of sound becomes 44100 * 2 * 2 = 176400
// bytes.
std::vector<Uint8> convertToDevice(const SDL_AudioSpec& source, const Uint8* data, Uint32 size) {
    SDL_AudioStream* stream =
        sdl().NewAudioStream(source.format, source.channels, source.freq, kFormat, kChannels, kRate);
    if (!stream)
        throw std::runtime_error(sdl().GetError());
    std::vector<Uint8> out;
    // The flush pushes out samples the resampler still holds back; without it the end of the sound
    // could be missing.
    if (sdl().AudioStreamPut(stream, data, static_cast<int>(size)) == 0 &&
        sdl().AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<size_t>(sdl().AudioStreamAvailable(stream)));
        int got = sdl().AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    sdl().FreeAudioStream(stream);
    return out;
}

} // namespace

struct CuePlayer::Device {
    SDL_AudioDeviceID id = 0;
    std::vector<Uint8> sound; // the open file, in the device's format
    bool open = false;
    bool playing = false;
    size_t position = 0;

    // Copies what is left of the sound and fills the rest with silence, since SDL plays the whole
    // buffer whatever it holds. With length 4096 and 1000 bytes left, n is 1000, 3096 zero bytes
    // follow, and playing turns false with position at the end.
    static void fill(void* self, Uint8* out, int length) {
        auto* d = static_cast<Device*>(self);
        size_t wanted = static_cast<size_t>(length);
        // position never passes sound.size(), so the subtraction cannot wrap; code that replaces
        // sound must reset position under the same lock.
        size_t available = d->playing ? d->sound.size() - d->position : 0;
        size_t n = std::min(wanted, available);
        if (n)
            std::memcpy(out, d->sound.data() + d->position, n);
        std::memset(out + n, 0, wanted - n);
        d->position += n;
        if (d->playing && d->position >= d->sound.size())
            d->playing = false;
    }

    void openDevice() {
        if (id || !startSoundSystem())
            return;
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = kFormat;
        want.channels = kChannels;
        want.samples = 1024; // keeps the dummy driver's timing close to real time
        want.callback = &Device::fill;
        want.userdata = this;
        id = sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!id) {
            // ALSA may initialise and still have no device: carry on silently.
            sdl().AudioQuit();
            if (sdl().AudioInit("dummy") == 0)
                id = sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        }
        // SDL opens a device paused. From here on the callback keeps running and writes silence
        // while nothing plays.
        if (id)
            sdl().PauseAudioDevice(id, 0);
    }

    // The callback runs on SDL's thread: every change of state goes through this.
    template <typename F> auto locked(F&& f) const {
        // Without a device there is no callback to keep out, and SDL may not even be loaded.
        if (id)
            sdl().LockAudioDevice(id);
        struct Unlock {
            SDL_AudioDeviceID id;
            ~Unlock() {
                if (id)
                    sdl().UnlockAudioDevice(id);
            }
        } unlock{id};
        return f();
    }
};

CuePlayer::CuePlayer() : device_(std::make_unique<Device>()) {}

CuePlayer::~CuePlayer() {
    // Closing the device ends the callback, which uses the Device as its userdata until then.
    if (device_->id)
        sdl().CloseAudioDevice(device_->id);
}

bool CuePlayer::isOpen() const {
    return device_->locked([&] { return device_->open; });
}

PlayerMode CuePlayer::mode() const {
    return device_->locked([&] {
        if (!device_->open)
            return PlayerMode::NotReady;
        return device_->playing ? PlayerMode::Playing : PlayerMode::Stopped;
    });
}

void CuePlayer::open(std::string_view wavBytes) {
    device_->openDevice();
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (!sdlAudio())
        throw std::runtime_error(std::string("Cannot open ") + fileName_ + ": SDL2 cannot be loaded");
    if (wavBytes.size() > size_t(INT32_MAX))
        throw std::runtime_error(std::string("Cannot open ") + fileName_ + ": too large");
    SDL_RWops* bytes = sdl().RWFromConstMem(wavBytes.data(), int(wavBytes.size()));
    // The 1 makes SDL free the byte stream itself, also when loading fails.
    if (!sdl().LoadWAV_RW(bytes, 1, &wavFormat, &data, &size))
        throw std::runtime_error(std::string("Cannot open ") + fileName_ + ": " + sdl().GetError());
    // Converted outside the lock, so a cue that plays goes on meanwhile, and a failure up to here
    // leaves the previous sound in place.
    std::vector<Uint8> sound;
    try {
        sound = convertToDevice(wavFormat, data, size);
    } catch (...) {
        sdl().FreeWAV(data);
        throw;
    }
    sdl().FreeWAV(data);
    device_->locked([&] {
        device_->sound = std::move(sound);
        device_->position = 0;
        device_->playing = false;
        device_->open = true;
        return 0;
    });
    ++opens_;
}

void CuePlayer::close() {
    device_->locked([&] {
        device_->open = false;
        device_->playing = false;
        device_->sound.clear();
        device_->position = 0;
        return 0;
    });
}

void CuePlayer::stop() {
    device_->locked([&] {
        device_->playing = false;
        return 0;
    });
}

void CuePlayer::play() {
    bool open = device_->locked([&] {
        if (!device_->open)
            return false;
        if (device_->position >= device_->sound.size())
            device_->position = 0; // automatic rewind at the end
        device_->playing = true;
        return true;
    });
    if (!open)
        throw std::runtime_error("No MCI device open");
}

size_t CuePlayer::position() const {
    return device_->locked([&] { return device_->position; });
}

size_t CuePlayer::length() const {
    return device_->locked([&] { return device_->sound.size(); });
}

} // namespace launcher::platform
