#include "launcher/app/application.h"

#include "launcher/screens/error_report.h"

namespace launcher::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Grimvale");
    setOrganizationName("Corvantis");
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
