#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace launcher::screens {

// Shown instead of the screens when the CD is nowhere to be found: the user picks its
// folder or quits. One window, however many places were tried.
class CdChooser : public QDialog {
    Q_OBJECT
  public:
    using FolderPicker = std::function<std::filesystem::path(QWidget* parent)>;
    using CdCheck = std::function<bool(const std::filesystem::path&)>;

    // `pick` asks for a folder (a folder chooser; empty when cancelled); `holdsCd` tells
    // whether a folder is the CD.
    CdChooser(CdCheck holdsCd, FolderPicker pick = chooseWithDialog, QWidget* parent = nullptr);

    // The folder chosen, once the dialog is accepted.
    const std::filesystem::path& folder() const { return folder_; }

    QPushButton* chooseButton() const { return choose_; }
    QPushButton* quitButton() const { return quit_; }

    static std::filesystem::path chooseWithDialog(QWidget* parent);

    // Says why the folder the user named was refused, instead of where the CD was looked for.
    void showRefusal(const std::string& why);

  private:
    void choose();

    CdCheck holdsCd_;
    FolderPicker pick_;
    QLabel* message_;
    QPushButton* choose_;
    QPushButton* quit_;
    std::filesystem::path folder_;
};

} // namespace launcher::screens
