#include "launcher/platform/single_instance.h"

#include "launcher/platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace launcher::platform {
namespace {
const char kShowRequest[] = "show\n";

// The first copy binds its socket right after taking the lock; a copy that lost the
// race waits this long for it to answer.
constexpr auto kAnswerWait = std::chrono::seconds(2);
constexpr auto kRetryPause = std::chrono::milliseconds(20);
} // namespace

SingleInstance::SingleInstance(QString path) : path_(std::move(path)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultPath() {
    const QString name = QStringLiteral("grimvale-%1").arg(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(QFile::encodeName(runtime).toStdString()))
        return runtime + QLatin1Char('/') + name;
    // A folder of our own in the shared temporary one; one another user made first is refused.
    const QString folder = QDir::tempPath() + QLatin1Char('/') + name;
    if (makePrivateFolder(QFile::encodeName(folder).toStdString()))
        return folder + QLatin1Char('/') + name;
    return {};
}

bool SingleInstance::alreadyRunning(std::function<void()> bringForward) {
    if (path_.isEmpty())
        return false;
    bringForward_ = std::move(bringForward);
    const std::string lockPath = QFile::encodeName(path_ + QStringLiteral(".lock")).toStdString();
    const std::string socketPath = QFile::encodeName(path_).toStdString();
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        if (lock_.tryTake(lockPath)) {
            becomeFirst();
            return false;
        }
        if (sendToLocalSocket(socketPath, kShowRequest) == Delivery::Delivered)
            return true;
        // The holder has not bound its socket yet, or hangs: either way it runs.
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Binds the socket, replacing one a crashed copy left. When it cannot be made the lock
// goes too, so a copy nobody can reach does not make the next starts end silently.
void SingleInstance::becomeFirst() {
    if (!listener_.listen(QFile::encodeName(path_).toStdString())) {
        lock_.release();
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listener_.descriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { takeRequests(); });
}

void SingleInstance::takeRequests() {
    std::string message;
    while (listener_.acceptMessage(message))
        if (message.find("show") != std::string::npos && bringForward_)
            bringForward_();
}

} // namespace launcher::platform
