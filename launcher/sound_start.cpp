#include "launcher/sound_start.h"

#include "launcher/platform/cue_player.h"

namespace launcher {

SoundStart::SoundStart(QObject* parent) : QObject(parent) {}

SoundStart::~SoundStart() = default;

void SoundStart::begin() {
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

} // namespace launcher
