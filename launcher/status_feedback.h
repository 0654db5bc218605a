#pragma once

#include "launcher/core/feedback.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace launcher {

// A screen's status line and activity bar, as the long operations of the core see them.
// Painting lets Qt draw but holds back user input until the operation returns.
class StatusFeedback : public core::Feedback {
  public:
    StatusFeedback(QWidget* screen, QLabel* status, QProgressBar* bar);

    void setStatus(const std::string& text) override;
    int progress() const override { return position_; }
    void setProgress(int position) override;
    void repaint() override;
    void playCue(const std::string& name) override;

  private:
    QWidget* screen_;
    QLabel* status_;
    QProgressBar* bar_;
    int position_ = 0;
};

} // namespace launcher
