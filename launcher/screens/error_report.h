#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace launcher::screens {

// How the launcher tells of an error: its text with a full stop in an error box titled
// "Grimvale". The handler it arose in ends; the program goes on.
void reportError(const std::exception& error);

// Where reports go instead of a message box; tests set it, nothing else does.
using ErrorSink = std::function<void(const QString& text)>;
void setErrorSink(ErrorSink sink);

// Runs `step`, reporting an error instead of letting it through.
template <typename F> void guarded(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

} // namespace launcher::screens
