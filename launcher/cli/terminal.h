#pragma once

#include "launcher/core/feedback.h"

#include <ostream>
#include <string>
#include <string_view>

namespace launcher::cli {

// Catalogue bytes as the terminal shows them.
std::string titleForTerminal(std::string_view cp1252Bytes);

// Status and progress as one line that rewrites itself on a terminal, nothing elsewhere.
class TerminalFeedback : public core::Feedback {
  public:
    TerminalFeedback(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    ~TerminalFeedback() override { finish(); }
    void setStatus(const std::string& text) override {
        status_ = text;
        draw();
    }
    int progress() const override { return progress_; }
    void setProgress(int position) override { progress_ = position; }
    void repaint() override { draw(); }
    void playCue(const std::string&) override {}
    const std::string& status() const { return status_; }
    // Clears the line, so that what is printed next starts on an empty one.
    void finish();

  private:
    void draw();
    std::ostream& err_;
    bool enabled_;
    std::string status_;
    int progress_ = 0;
    bool drawn_ = false;
};

} // namespace launcher::cli
