#pragma once

#include "launcher/core/catalogue.h"
#include "launcher/core/installer.h"
#include "launcher/screen.h"
#include "launcher/status_feedback.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace launcher {

class ImageButton;
class LevelList;

// Moves levels between the available and the installed list: four arrow buttons and
// drag and drop install or uninstall them through the core's installer.
class TfInstall : public Screen {
    Q_OBJECT
  public:
    explicit TfInstall(QWidget* parent = nullptr);
    ~TfInstall() override;

    core::Catalogue& catalogue() { return catalogue_; }

    // The four list operations.
    void Image1Click(); // install the selected levels
    void Image2Click(); // install all levels
    void Image3Click(); // uninstall the selected levels
    void Image7Click(); // uninstall all levels

    // Tests replace the free-space query of the installer.
    std::function<std::optional<uint64_t>(const std::string&)> freeSpace = core::freeBytes;

    LevelList* lbAvailable = nullptr;
    LevelList* lbInstalled = nullptr;
    std::array<ImageButton*, 4> arrows{}; // Image1, Image2, Image3, Image7
    ImageButton* Image5 = nullptr;        // Help
    ImageButton* Image6 = nullptr;        // Main
    QPlainTextEdit* mAuthor = nullptr;
    QPlainTextEdit* mDescription = nullptr;
    QLineEdit* eLevelName = nullptr;
    QLabel* lStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    friend class InstallDetails;
    void buildControls();
    void FormCreate();
    void FormShow();
    void lbAvailableClick(LevelList* list);
    // The Quake folder for a list operation: the one found in this run, else a search.
    bool obtainQuakeDir();
    // Adds the title to the installed list and installs it; when the level stays
    // available (false), the title leaves the installed list again.
    bool moveToInstalled(const std::string& title);
    // An incomplete copy is reported once the lists show the level as available.
    void reportIncompleteCopy();
    core::InstallSetup setup();

    LevelList* listOf(core::LevelList list) const;

    core::Catalogue catalogue_;
    std::unique_ptr<StatusFeedback> feedback_;
    std::unique_ptr<core::CatalogueView> view_;
    std::array<QPixmap, 4> strips_;
    std::exception_ptr incompleteCopy_;
};

} // namespace launcher
