#pragma once

#include "launcher/screen.h"
#include "launcher/status_feedback.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;

namespace launcher {

class ImageButton;
class LevelList;

// Lists the installed levels and starts Quake on the one chosen; the launcher stays open.
class TfRun : public Screen {
    Q_OBJECT
  public:
    explicit TfRun(QWidget* parent = nullptr);

    // Finds Quake and starts it on the level; the status line tells how it went.
    void RunQuake(const std::string& title, const std::vector<std::string>& extraArguments);
    // The Quake search of this screen (its final status is "Ready").
    std::string SearchForQuake();

    QLabel* Label1 = nullptr; // "NO LEVELS INSTALLED"
    LevelList* ListBox1 = nullptr;
    ImageButton* Image1 = nullptr; // run
    ImageButton* Image3 = nullptr; // help
    ImageButton* Image4 = nullptr; // main
    QLabel* lStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildControls();
    void FormCreate();
    void FormShow();
    void Image1Click();

    std::unique_ptr<StatusFeedback> feedback_;
};

} // namespace launcher
