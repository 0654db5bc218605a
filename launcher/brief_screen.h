#pragma once

#include "launcher/screen.h"

#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <string>
#include <vector>

namespace launcher {

// The mission briefing: the lines of "text\dethmath.txt" rise one pixel every 100 ms
// through a box over the background; the screen closes when the last line has left the
// box, or at a left click or a character key.
class TfBrief : public Screen {
    Q_OBJECT
  public:
    explicit TfBrief(QWidget* parent = nullptr);

    QWidget* PaintBox1 = nullptr;
    QTimer Timer1;

    // One scroll step, as the timer delivers it.
    void Timer1Timer();

    int scrollOffset() const { return ScrollOffset; }
    std::size_t lineCount() const { return BriefLines.size(); }
    // The frame the last step composed; null before the first step of a showing.
    const QImage& frame() const { return shownFrame_; }

  protected:
    bool placedAtMain() const override { return false; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate();
    void FormShow();

    QImage BriefFrame;
    QImage shownFrame_;
    std::vector<std::string> BriefLines;
    int ScrollOffset = 0;
};

} // namespace launcher
