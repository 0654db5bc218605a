#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace launcher::core {

// What a long operation shows on its screen: the status line, the activity bar and the
// sound cues. The screens implement it; the core never includes a widget header.
class Feedback {
  public:
    virtual ~Feedback() = default;
    virtual void setStatus(const std::string& text) = 0; // bytes, shown as Windows-1252
    virtual int progress() const = 0;                    // 0..100
    // Called at every step (up to once per folder or per 32,000 bytes): keep it cheap, e.g.
    // store the value and push it to the bar in repaint().
    virtual void setProgress(int position) = 0;
    // Let the screen paint without taking input. The core calls it at most about every
    // 16 ms during a walk or a copy (and once at a few fixed points).
    virtual void repaint() = 0;
    virtual void playCue(const std::string& name) = 0; // a file of the "sounds" folder
    // True once the player asked to stop the operation (Esc, the window's close). The core
    // asks at its steps and ends the work in a consistent state with the status "Stopped".
    virtual bool stopRequested() const { return false; }
};

// The status text of an operation the player stopped.
inline constexpr const char* kStoppedStatus = "Stopped";

// The progress step: the bar moves by 10 and wraps from 90 to 0; painting is throttled
// so that the screen is painted at most about 60 times a second.
class ProgressStepper {
  public:
    explicit ProgressStepper(Feedback& ui) : ui_(ui) {}
    void step();

    // Tests make an operation slow, or act in its middle: called at every step when set.
    static inline std::function<void()> testHook;

  private:
    static constexpr std::chrono::milliseconds kPaintInterval{16};
    Feedback& ui_;
    std::chrono::steady_clock::time_point lastPaint_{};
};

} // namespace launcher::core
