#pragma once

#include "launcher/platform/instance_lock.h"
#include "launcher/platform/local_socket.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace launcher::platform {

// Lets one copy of the launcher run per user. Being first is holding a lock on a file
// beside the socket, so copies started in the same instant cannot both win; the holder
// listens on the socket, and a later copy connects, asks it to come forward and ends.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString path = defaultPath());
    ~SingleInstance() override;

    // The per-user socket: in the user's runtime folder, else in a private folder under
    // the temporary one. Empty when neither is safe to use: the launcher then runs unguarded.
    static QString defaultPath();

    // True when another copy runs; it has then been asked to show itself.
    // Otherwise this copy now listens, and `bringForward` runs at each later start.
    bool alreadyRunning(std::function<void()> bringForward);

  private:
    void becomeFirst();
    void takeRequests();

    QString path_;
    InstanceLock lock_; // released after the listener has removed its socket
    LocalListener listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> bringForward_;
};

} // namespace launcher::platform
