#pragma once

#include "launcher/screens/timed_picture_screen.h"

namespace launcher::screens {

// The logo during start-up: closes at the 6th tick, a left click or a character key.
class LogoScreen : public TimedPictureScreen {
    Q_OBJECT
  public:
    explicit LogoScreen(LauncherContext& context);
    bool placedAtMain() const override { return false; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace launcher::screens
