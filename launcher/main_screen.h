#pragma once

#include "launcher/platform/cue_player.h"
#include "launcher/screen.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

class ImageButton;
class SingleInstance;
class SoundStart;

// The main menu and the application's main window: seven image buttons, the only
// sound player, and the fields the other screens share.
class TfMain : public Screen {
    Q_OBJECT
  public:
    // `guard` decides whether another copy runs; may be null (tests).
    explicit TfMain(SingleInstance* guard);
    ~TfMain() override;

    // Plays "sounds\" + name, cutting off the cue that plays. A cue that cannot be
    // played is silent: sound never stands in the way of a screen.
    void PlayCue(std::string_view name);
    // Cues asked for before `sound` is ready wait, in order, and play once it is.
    void waitForSound(SoundStart* sound);

    // True when the guard found another copy: the program must end with code 0.
    bool anotherCopyRuns() const { return anotherCopyRuns_; }

    std::string CurrentQuakeDir;
    std::string VersionText;

    platform::CuePlayer& mediaPlayer() { return MediaPlayer1; }
    ImageButton* button(int index) const { return buttons_.at(static_cast<size_t>(index - 1)); }

    // Brings the window forward when another copy asks.
    void bringForward();

  signals:
    // The first activation, which removes the splash.
    void firstActivated();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool placedAtMain() const override { return false; }

  private:
    void FormCreate(SingleInstance* guard);
    void FormShow();
    void buttonClicked(int index);
    void playCueOrThrow(std::string_view name);

    platform::CuePlayer MediaPlayer1;
    SoundStart* sound_ = nullptr;
    std::vector<std::string> waitingCues_;
    std::array<ImageButton*, 7> buttons_{};
    std::array<QPixmap, 7> normal_;
    std::array<QPixmap, 7> pressed_;
    bool anotherCopyRuns_ = false;
    bool shown_ = false;
    bool activated_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace launcher
