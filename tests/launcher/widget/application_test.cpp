// The launcher's widget tests run under its own application class, with error reports
// collected instead of shown in a message box.
#include "launcher/app/application.h"
#include "launcher/screens/error_report.h"
#include "tests/launcher/widget/reports.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

std::unique_ptr<QApplication> makeTestApplication(int& argc, char** argv) {
    auto app = std::make_unique<launcher::app::Application>(argc, argv);
    launcher::screens::setErrorSink([](const QString& text) { testsupport::reports().push_back(text); });
    return app;
}

namespace testsupport {
QStringList& reports() {
    static QStringList all;
    return all;
}
} // namespace testsupport

namespace {

TEST(Application, AnErrorInAHandlerIsReportedAndTheProgramGoesOn) {
    testsupport::reports().clear();
    QTimer::singleShot(0, [] { throw std::runtime_error("Cannot open file images\\x.bmp"); });
    bool after = false;
    QTimer::singleShot(5, [&] { after = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 5000));
    EXPECT_EQ(testsupport::reports(), QStringList{"Cannot open file images\\x.bmp."});
}

} // namespace
