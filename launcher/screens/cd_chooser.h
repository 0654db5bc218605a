#pragma once

#include "common/medium/medium.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace launcher::screens {

// Shown instead of the screens when the CD is nowhere to be found: the user picks its
// folder or a disc image of it, or quits. One window, however many places were tried.
class CdChooser : public QDialog {
    Q_OBJECT
  public:
    enum class Pick { folder, image };
    using Picker = std::function<std::filesystem::path(QWidget* parent, Pick kind)>;
    using CdOpener =
        std::function<std::shared_ptr<const common::medium::Medium>(const std::filesystem::path&)>;

    // `pick` asks for a folder or an image file (a file chooser; empty when cancelled);
    // `openCd` opens what was picked as the CD, null when it is not the CD.
    CdChooser(CdOpener openCd, Picker pick = chooseWithDialog, QWidget* parent = nullptr);

    // The CD chosen, once the dialog is accepted.
    const std::shared_ptr<const common::medium::Medium>& medium() const { return medium_; }

    QPushButton* chooseButton() const { return choose_; }
    QPushButton* chooseImageButton() const { return chooseImage_; }
    QPushButton* quitButton() const { return quit_; }

    static std::filesystem::path chooseWithDialog(QWidget* parent, Pick kind);

    // Says why the folder the user named was refused, instead of where the CD was looked for.
    void showRefusal(const std::string& why);

  private:
    void choose(Pick kind);

    CdOpener openCd_;
    Picker pick_;
    QLabel* message_;
    QPushButton* choose_;
    QPushButton* chooseImage_;
    QPushButton* quit_;
    std::shared_ptr<const common::medium::Medium> medium_;
};

} // namespace launcher::screens
