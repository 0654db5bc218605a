#pragma once

#include <QObject>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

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

// A slot that reports its errors: Qt's signal dispatch must never be left by an exception.
template <typename Slot> class GuardedSlot {
  public:
    explicit GuardedSlot(Slot slot) : slot_(std::move(slot)) {}
    // Takes as many of the signal's arguments as the slot does.
    template <typename... Args>
    requires std::invocable<Slot&, Args...>
    void operator()(Args&&... args) {
        guarded([&] { std::invoke(slot_, std::forward<Args>(args)...); });
    }

  private:
    Slot slot_;
};

// How the screens connect a signal to code of ours: the slot (a callable, run in the thread
// of `context` and dropped with it) runs under the error report. Only connections from Qt
// to Qt may use QObject::connect itself.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Slot slot) {
    return QObject::connect(sender, signal, context, GuardedSlot<Slot>(std::move(slot)));
}

} // namespace launcher::screens
