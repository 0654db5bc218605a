/*
 * Turns what an event handler or a guarded start-up step throws into a report instead of letting
 * it end the program. Both ways end in reportError(), which hands the text to the sink when one is
 * set and otherwise opens a modal box.
 */
#include "launcher/application.h"

#include <QMessageBox>

namespace launcher {
namespace {
Application::ErrorSink& errorSink() {
    // Built at first use, so a sink can be set before an Application exists.
    static Application::ErrorSink sink;
    return sink;
}
} // namespace

void Application::setErrorSink(ErrorSink sink) {
    errorSink() = std::move(sink);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Grimvale");
    setOrganizationName("Corvantis");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e);
    }
    // Reached after a caught error: the event counts as not handled.
    return false;
}

void Application::reportError(const std::exception& error) {
    QString text = QString::fromLocal8Bit(error.what());
    if (errorSink()) {
        errorSink()(text + ".");
        return;
    }
    QMessageBox box(QMessageBox::Critical, "Grimvale", text + ".", QMessageBox::Ok);
    box.setObjectName("errorReport");
    box.exec();
}

} // namespace launcher
