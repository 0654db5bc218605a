#pragma once

#include "launcher/core/feedback.h"

#include <QPoint>

#include <memory>
#include <utility>

class QLabel;
class QProgressBar;
class QWidget;

namespace launcher::screens {

class LauncherContext;

// The status line and the activity bar.
using StatusControls = std::pair<QLabel*, QProgressBar*>;

// "Status:" at `origin`, the red status line beside it ("Ready" at first) and the
// activity bar below, as the install and run screens lay them out.
StatusControls makeStatusControls(QWidget* screen, QPoint origin);

// A screen's status line and activity bar, as the long operations of the core see them.
// Painting lets Qt draw but holds back user input until the operation returns; inside a
// Work scope, Esc and a window manager's close ask the operation to stop instead.
class StatusFeedback : public core::Feedback {
  public:
    StatusFeedback(QWidget* screen, LauncherContext& context, QLabel* status, QProgressBar* bar);
    ~StatusFeedback() override;

    // One operation the player may stop. While it lasts, user input other than Esc is
    // dropped (nothing else can start), and a window the window manager was asked to close
    // is closed once the outermost scope ends. A scope inside another joins it.
    class Work {
      public:
        explicit Work(StatusFeedback& feedback);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

      private:
        StatusFeedback& feedback_;
    };

    void setStatus(const std::string& text) override;
    int progress() const override { return position_; }
    void setProgress(int position) override;
    void repaint() override;
    void playCue(const std::string& name) override;
    bool stopRequested() const override;

  private:
    class StopGate;
    QWidget* screen_;
    LauncherContext& context_;
    QLabel* status_;
    QProgressBar* bar_;
    int position_ = 0;
    std::unique_ptr<StopGate> gate_; // during a Work scope
    int workDepth_ = 0;
};

} // namespace launcher::screens
