#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace launcher::platform {

// The player's mode, numbered as the launcher's media player reports it.
enum class PlayerMode {
    NotReady = 0,
    Stopped = 1,
    Playing = 2,
    Recording = 3,
    Seeking = 4,
    Paused = 5,
    Open = 6
};

// One wave file at a time on one SDL2 audio device. Playing starts at the current
// position; stop keeps it; a play after the sound ran to its end rewinds first.
// Without a sound card it runs on SDL's dummy driver, silently but in real time.
class CuePlayer {
  public:
    CuePlayer();
    ~CuePlayer();
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    PlayerMode mode() const;
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    bool isOpen() const;

    // Opens the wave file fileName() names from its bytes (the caller read them); throws on
    // failure, naming fileName().
    void open(std::string_view wavBytes);
    void close();
    void stop();
    // Throws "No MCI device open" when no file is open.
    void play();

    // Where playing stands, in bytes of the device format; for tests.
    std::size_t position() const;
    std::size_t length() const;
    // How many files open() has opened so far; for tests.
    int openCount() const { return opens_; }

  private:
    struct Device;
    std::unique_ptr<Device> device_;
    std::string fileName_;
    int opens_ = 0;
};

// Loads and starts the sound system once for the process (later calls wait for the
// first); false when there is none. Any thread.
bool startSoundSystem();

} // namespace launcher::platform
