#pragma once

#include <QObject>

#include <thread>

namespace launcher::screens {
class Cues;
}

namespace launcher::app {

// Starts the sound system on a thread of its own, once, at the first begin(). Loading
// it runs the whole start-up slower even beside it on the second core (some 20 ms of
// the main screen's first paint), so the launcher begins it only where it would
// otherwise wait; cues asked for before it is ready wait for ready().
class SoundStart : public QObject {
    Q_OBJECT
  public:
    explicit SoundStart(QObject* parent = nullptr);
    // Waits for a start under way.
    ~SoundStart() override;

    void begin();
    bool isReady() const { return ready_; }

    // Cues asked for before the sound system is ready wait, in order, and play once it is.
    void holdUntilReady(screens::Cues& cues);

  signals:
    // On the GUI thread, once the sound system has started or was found missing.
    void ready();

  private:
    std::jthread thread_;
    bool ready_ = false;
};

} // namespace launcher::app
