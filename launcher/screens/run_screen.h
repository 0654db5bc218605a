#pragma once

#include "launcher/screens/screen.h"
#include "launcher/screens/status_feedback.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;

namespace launcher::core::quake {
class EngineWatch;
}

namespace launcher::screens {

class ImageButton;
class LevelListBox;

// Lists the installed levels and starts Quake on the one chosen; the launcher stays open.
class RunScreen : public Screen {
    Q_OBJECT
  public:
    explicit RunScreen(LauncherContext& context, QWidget* parent = nullptr);
    ~RunScreen() override;

    // Finds Quake and starts it on the level; the status line tells how it went.
    void runQuake(const std::string& title, const std::vector<std::string>& extraArguments);

    LevelListBox* levelList() const { return levelList_; }
    QLabel* noLevelsLabel() const { return noLevelsLabel_; }
    ImageButton* runButton() const { return runButton_; }
    QLabel* statusLine() const { return status_; }
    // True while the engine just started is watched for an early failure.
    bool watchingEngine() const { return engineWatch_ != nullptr; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildControls();
    void onCreate();
    void onShow();
    void runSelected();
    void showEngine(const std::string& quakeDir);
    void showChosenEngine();
    void checkEngine();

    QLabel* noLevelsLabel_ = nullptr; // "NO LEVELS INSTALLED"
    LevelListBox* levelList_ = nullptr;
    ImageButton* runButton_ = nullptr;
    ImageButton* helpButton_ = nullptr;
    ImageButton* backButton_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* activityBar_ = nullptr;
    std::unique_ptr<StatusFeedback> feedback_;
    std::unique_ptr<core::quake::EngineWatch> engineWatch_;
    QTimer* engineTimer_ = nullptr;
};

} // namespace launcher::screens
