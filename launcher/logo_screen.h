#pragma once

#include "launcher/timed_picture_screen.h"

namespace launcher {

// The logo during start-up: closes at the 6th tick, a left click or a character key.
class TfLogo : public TimedPictureScreen {
    Q_OBJECT
  public:
    TfLogo();
    bool placedAtMain() const override { return false; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace launcher
