#pragma once

#include "launcher/screens/screen.h"

class QLabel;

namespace launcher::screens {

// Shown while the launcher creates its screens: a picture, a tip of the day and the
// hourglass, until the main screen is first activated.
class SplashScreen : public Screen {
    Q_OBJECT
  public:
    explicit SplashScreen(LauncherContext& context);
    ~SplashScreen() override;
    bool placedAtMain() const override { return false; }

    QLabel* tipLabel() const { return tip_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void onShow();
    void restoreCursor();

    QLabel* tip_ = nullptr;
    bool hourglass_ = false;
};

} // namespace launcher::screens
