#pragma once

#include "launcher/screens/screen.h"

#include <QTimer>

namespace launcher::screens {

// A full-size picture that closes itself after a number of one-second ticks, or at a
// left click or a character key: the logo and the closing screen.
class TimedPictureScreen : public Screen {
    Q_OBJECT
  public:
    TimedPictureScreen(LauncherContext& context, const char* picture, int lastTick);

    // One timer tick, as the timer delivers it.
    void tick();

    int tickCount() const { return ticks_; }
    const QTimer& tickTimer() const { return tickTimer_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTimer tickTimer_;
    int ticks_ = 0;
    int lastTick_;
};

} // namespace launcher::screens
