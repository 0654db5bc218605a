#pragma once

#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/install/installer.h"
#include "launcher/screens/screen.h"
#include "launcher/screens/status_feedback.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace launcher::screens {

class ImageButton;
class LevelListBox;

// Moves levels between the available and the installed list: four arrow buttons and
// drag and drop install or uninstall them through the core's installer.
class InstallScreen : public Screen {
    Q_OBJECT
  public:
    explicit InstallScreen(LauncherContext& context, QWidget* parent = nullptr);
    ~InstallScreen() override;

    // The four list operations, as the arrow buttons run them.
    void installSelected();
    void installAll();
    void uninstallSelected();
    void uninstallAll();

    // Tests replace the free-space query of the installer.
    std::function<std::optional<uint64_t>(const std::string&)> freeSpace = core::install::freeBytes;

    // In the order of the operations above.
    enum Arrow { InstallSelected, InstallAll, UninstallSelected, UninstallAll };
    ImageButton* arrowButton(Arrow arrow) const { return arrowButtons_[arrow]; }
    LevelListBox* availableList() const { return availableList_; }
    LevelListBox* installedList() const { return installedList_; }
    QPlainTextEdit* authorBox() const { return authorBox_; }
    QLabel* statusLine() const { return status_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    friend class InstallDetails;
    void buildControls();
    void onCreate();
    void onShow();
    void showLevelOf(LevelListBox* list);
    // The Quake folder for a list operation: the one found in this run, else a search.
    bool obtainQuakeDir();
    // Adds the title to the installed list and installs it; when the level stays
    // available (false), the title leaves the installed list again.
    bool moveToInstalled(const std::string& title);
    // Adds the title of the installed list's row to the available list and uninstalls it;
    // a stopped uninstall leaves the lists as they were and returns false.
    bool moveToAvailable(int row);
    // An incomplete copy is reported once the lists show the level as available.
    void reportIncompleteCopy();
    core::install::InstallSetup setup();

    LevelListBox* listOf(core::catalogue::ListSide side) const;

    LevelListBox* availableList_ = nullptr;
    LevelListBox* installedList_ = nullptr;
    std::array<ImageButton*, 4> arrowButtons_{};
    ImageButton* helpButton_ = nullptr;
    ImageButton* backButton_ = nullptr;
    QPlainTextEdit* authorBox_ = nullptr;
    QPlainTextEdit* descriptionBox_ = nullptr;
    QLineEdit* cdFolderBox_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* activityBar_ = nullptr;

    std::unique_ptr<StatusFeedback> feedback_;
    std::unique_ptr<core::catalogue::CatalogueView> details_;
    std::array<QPixmap, 4> arrowStrips_;
    std::exception_ptr incompleteCopy_;
};

} // namespace launcher::screens
