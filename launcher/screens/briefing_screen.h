#pragma once

#include "launcher/screens/screen.h"

#include <QImage>
#include <QTimer>

#include <string>
#include <vector>

namespace launcher::screens {

// The mission briefing: the lines of "text\dethmath.txt" rise one pixel every 100 ms
// through a box over the background; the screen closes when the last line has left the
// box, or at a left click or a character key.
class BriefingScreen : public Screen {
    Q_OBJECT
  public:
    explicit BriefingScreen(LauncherContext& context, QWidget* parent = nullptr);

    // One scroll step, as the timer delivers it.
    void step();

    const QTimer& stepTimer() const { return stepTimer_; }
    int scrollOffset() const { return scrollOffset_; }
    std::size_t lineCount() const { return lines_.size(); }
    // The frame the last step composed; null before the first step of a showing.
    const QImage& frame() const { return shownFrame_; }

  protected:
    bool placedAtMain() const override { return false; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void onCreate();
    void onShow();

    QWidget* box_ = nullptr;
    QTimer stepTimer_;
    QImage composing_;
    QImage shownFrame_;
    std::vector<std::string> lines_;
    int scrollOffset_ = 0;
};

} // namespace launcher::screens
