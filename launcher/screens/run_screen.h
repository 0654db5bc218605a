#pragma once

#include "launcher/core/quake/level_start.h"
#include "launcher/screens/screen.h"
#include "launcher/screens/status_feedback.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;

namespace launcher::core::quake {
class EngineWatch;
}

namespace launcher::screens {

class ChoiceLabel;
class ImageButton;
class LevelListBox;

// Lists the installed levels and starts Quake on the one chosen; the launcher stays open.
class RunScreen : public Screen {
    Q_OBJECT
  public:
    explicit RunScreen(LauncherContext& context, QWidget* parent = nullptr);
    ~RunScreen() override;

    // Finds Quake and starts it on the level with its own choices, or on its newest save;
    // the status line tells how it went.
    void runQuake(const std::string& title, const std::vector<std::string>& extraArguments,
                  bool continueSaved = false);

    // How the engine is started (a test's stand-in); by default in its working folder.
    void setProgramStart(core::quake::ProgramStart start) { programStart_ = std::move(start); }

    LevelListBox* levelList() const { return levelList_; }
    QLabel* noLevelsLabel() const { return noLevelsLabel_; }
    ImageButton* runButton() const { return runButton_; }
    QLabel* statusLine() const { return status_; }
    // The selected level's engine (shown when more than one can start it), skill, and
    // Continue (shown when it has a save); a click steps each.
    ChoiceLabel* engineChoice() const { return engineChoice_; }
    ChoiceLabel* skillChoice() const { return skillChoice_; }
    ChoiceLabel* continueChoice() const { return continue_; }
    // The choices' captions and values, which cover nothing else of the screen.
    std::vector<QWidget*> choiceControls() const;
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
    std::string selectedTitle() const;
    std::string shownQuakeDir() const;
    void showLevelChoices();
    void stepEngine();
    void stepSkill();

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
    QLabel* engineCaption_ = nullptr;
    ChoiceLabel* engineChoice_ = nullptr;
    QLabel* skillCaption_ = nullptr;
    ChoiceLabel* skillChoice_ = nullptr;
    ChoiceLabel* continue_ = nullptr;
    std::vector<core::quake::Engine> engines_; // those that can start the selected level
    size_t engineIndex_ = 0;
    core::quake::LevelChoices choices_;
    core::quake::ProgramStart programStart_;
};

} // namespace launcher::screens
