#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;

namespace launcher {

// Lets one copy of the launcher run per user. The first copy listens on a local
// socket; a later copy connects, asks it to come forward, and is told to end.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString name = defaultName());
    ~SingleInstance() override;

    // The per-user socket name.
    static QString defaultName();

    // True when another copy runs; it has then been asked to show itself.
    // Otherwise this copy now listens, and `bringForward` runs at each later start.
    bool AlreadyRunning(std::function<void()> bringForward);

  private:
    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> bringForward_;
};

} // namespace launcher
