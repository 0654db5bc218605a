#pragma once

#include "launcher/screens/screen.h"

#include <array>

namespace launcher::platform {
class SingleInstance;
}

namespace launcher::screens {

class ImageButton;

// The main menu's seven buttons, in the order their pictures load.
enum class MenuItem { Levels, Briefing, RunQuake, WebSites, Help, About, Exit };

// The main menu and the application's main window, which the other screens show over.
// The web-site list and the help open in the viewer; the other screens open through
// the signals, as the start-up connects them.
class MainScreen : public Screen {
    Q_OBJECT
  public:
    // `guard` decides whether another copy runs; may be null (tests).
    MainScreen(LauncherContext& context, platform::SingleInstance* guard);
    ~MainScreen() override;

    // True when the guard found another copy: the program must end with code 0.
    bool anotherCopyRuns() const { return anotherCopyRuns_; }

    ImageButton* button(MenuItem item) const { return buttons_.at(static_cast<size_t>(item)); }

    // Brings the window forward when another copy asks.
    void bringForward();

  signals:
    // The first activation, which removes the splash.
    void firstActivated();
    void levelsChosen();
    void briefingChosen();
    void runQuakeChosen();
    void aboutChosen();
    // The main screen closes, ending the program, once this returns.
    void exitChosen();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool placedAtMain() const override { return false; }

  private:
    void onCreate(platform::SingleInstance* guard);
    void onShow();
    void choose(MenuItem item);

    std::array<ImageButton*, 7> buttons_{};
    bool anotherCopyRuns_ = false;
    bool shown_ = false;
    bool activated_ = false;
    QPoint centre_; // where the first show put us
    bool placeAskedAgain_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace launcher::screens
