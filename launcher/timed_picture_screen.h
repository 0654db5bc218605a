#pragma once

#include "launcher/screen.h"

#include <QTimer>

namespace launcher {

// A full-size picture that closes itself after a number of one-second ticks, or at a
// left click or a character key: the logo and the closing screen.
class TimedPictureScreen : public Screen {
    Q_OBJECT
  public:
    TimedPictureScreen(const char* picture, int lastTick);

    int tickCount() const { return ticks_; }
    QTimer Timer1;

    // One timer tick, as the timer delivers it.
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    int ticks_ = 0;

  private:
    int lastTick_;
};

} // namespace launcher
