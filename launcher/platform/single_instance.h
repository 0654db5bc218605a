#pragma once

#include "launcher/platform/local_socket.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace launcher::platform {

// Lets one copy of the launcher run per user. The first copy listens on a local
// socket; a later copy connects, asks it to come forward, and is told to end.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString path = defaultPath());
    ~SingleInstance() override;

    // The per-user socket: in the user's private runtime folder when there is one.
    static QString defaultPath();

    // True when another copy runs; it has then been asked to show itself.
    // Otherwise this copy now listens, and `bringForward` runs at each later start.
    bool alreadyRunning(std::function<void()> bringForward);

  private:
    void takeRequests();

    QString path_;
    LocalListener listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> bringForward_;
};

} // namespace launcher::platform
