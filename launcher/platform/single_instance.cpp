#include "launcher/platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <unistd.h>

namespace launcher::platform {
namespace {
const char kShowRequest[] = "show\n";
} // namespace

SingleInstance::SingleInstance(QString path) : path_(std::move(path)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultPath() {
    const QString name = QStringLiteral("grimvale-%1").arg(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    return folder + QLatin1Char('/') + name;
}

bool SingleInstance::alreadyRunning(std::function<void()> bringForward) {
    const std::string path = QFile::encodeName(path_).toStdString();
    if (sendToLocalSocket(path, kShowRequest) == Delivery::Delivered)
        return true;
    // Nobody answers: a socket file left by a crashed copy must not lock us out.
    bringForward_ = std::move(bringForward);
    // A socket that cannot be made counts as "no other copy", like a failed semaphore.
    if (!listener_.listen(path))
        return false;
    notifier_ = std::make_unique<QSocketNotifier>(listener_.descriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { takeRequests(); });
    return false;
}

void SingleInstance::takeRequests() {
    std::string message;
    while (listener_.acceptMessage(message))
        if (message.find("show") != std::string::npos && bringForward_)
            bringForward_();
}

} // namespace launcher::platform
