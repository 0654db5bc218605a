#include "launcher/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace launcher {
namespace {
constexpr int kConnectMs = 1000;
const char kShowRequest[] = "show\n";
} // namespace

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    return QStringLiteral("grimvale-%1").arg(::getuid());
}

bool SingleInstance::AlreadyRunning(std::function<void()> bringForward) {
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(kConnectMs)) {
            probe.write(kShowRequest);
            probe.waitForBytesWritten(kConnectMs);
            probe.disconnectFromServer();
            return true;
        }
    }
    // Nobody answers: a socket file left by a crashed copy must not lock us out.
    QLocalServer::removeServer(name_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    bringForward_ = std::move(bringForward);
    // A server that cannot listen counts as "no other copy", like a failed semaphore.
    if (!server_->listen(name_))
        return false;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains("show") && bringForward_)
                    bringForward_();
            });
        }
    });
    return false;
}

} // namespace launcher
