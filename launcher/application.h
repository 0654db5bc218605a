#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace launcher {

// Every handler runs under this: an error ends the handler it arose in, the user sees
// its text with a full stop in an error box titled "Grimvale", and the program goes on.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The same report, for code that runs outside an event (start-up steps).
    static void reportError(const std::exception& error);
    // Where reports go instead of a message box; tests set it, nothing else does.
    using ErrorSink = std::function<void(const QString& text)>;
    static void setErrorSink(ErrorSink sink);

    // Runs `step`, reporting an error instead of letting it through.
    template <typename F> static void guarded(F&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            reportError(e);
        }
    }
};

} // namespace launcher
