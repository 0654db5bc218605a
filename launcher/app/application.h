#pragma once

#include <QApplication>

namespace launcher::app {

// Every handler runs under this: an error ends the handler it arose in, the user sees
// it reported (screens::reportError), and the program goes on.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace launcher::app
