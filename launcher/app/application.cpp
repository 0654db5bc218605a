#include "launcher/app/application.h"

#include "common/qt_platform.h"
#include "launcher/screens/error_report.h"

namespace launcher::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Grimvale");
    setOrganizationName("Corvantis");
    common::releaseQtPlatformChoice(); // read by now; Quake and wine get the user's own
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        screens::reportError(e);
    }
    return false;
}

} // namespace launcher::app
