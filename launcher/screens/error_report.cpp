/*
 * Shows an exception's text, through the sink when one is set, else in a modal box that holds the
 * caller until it is dismissed.
 */
#include "launcher/screens/error_report.h"

#include <QMessageBox>

namespace launcher::screens {
namespace {
// Built on the first call, and empty until setErrorSink() fills it.
ErrorSink& errorSink() {
    static ErrorSink sink;
    return sink;
}
} // namespace

void setErrorSink(ErrorSink sink) {
    errorSink() = std::move(sink);
}

void reportError(const std::exception& error) {
    QString text = QString::fromLocal8Bit(error.what());
    if (errorSink()) {
        errorSink()(text + ".");
        return;
    }
    QMessageBox box(QMessageBox::Critical, "Grimvale", text + ".", QMessageBox::Ok);
    box.setObjectName("errorReport");
    box.exec();
}

} // namespace launcher::screens
