/*
 * Starts the sound system on a worker thread and reports back through a queued call on this
 * object's own thread, where the flag is set and held cues are released. The flag thus needs no
 * lock.
 */
#include "launcher/app/sound_start.h"

#include "launcher/platform/cue_player.h"
#include "launcher/screens/cues.h"
#include "launcher/screens/error_report.h"

namespace launcher::app {

SoundStart::SoundStart(QObject* parent) : QObject(parent) {}

// Destroying the jthread joins it while the QObject base still exists, so the worker's queued call
// never meets a dead object.
SoundStart::~SoundStart() = default;

void SoundStart::begin() {
    // The thread stays joinable after it has finished, so a second begin() does nothing.
    if (thread_.joinable())
        return;
    thread_ = std::jthread([this] {
        platform::startSoundSystem();
        // Dropped unrun if this object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ready_ = true;
                emit ready();
            },
            Qt::QueuedConnection);
    });
}

void SoundStart::holdUntilReady(screens::Cues& cues) {
    if (ready_)
        return;
    cues.hold();
    // The cues are captured by reference and must outlive this object or the signal.
    screens::connectGuarded(this, &SoundStart::ready, this, [&cues] { cues.release(); });
}

} // namespace launcher::app
