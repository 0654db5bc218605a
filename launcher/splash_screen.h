#pragma once

#include "launcher/screen.h"

class QLabel;

namespace launcher {

// Shown while the launcher creates its screens: a picture, a tip of the day and the
// hourglass, until the main screen is first activated.
class TfSplash : public Screen {
    Q_OBJECT
  public:
    TfSplash();
    ~TfSplash() override;
    bool placedAtMain() const override { return false; }

    QLabel* lTip = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void FormShow();
    void restoreCursor();
    bool hourglass_ = false;
};

} // namespace launcher
