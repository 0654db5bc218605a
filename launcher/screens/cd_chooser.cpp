#include "launcher/screens/cd_chooser.h"

#include "launcher/screens/error_report.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace launcher::screens {
namespace {

const char* const kNotFound =
    "The Grimvale CD was not found in the current folder, in the folder used last, "
    "or on the mounted media.\n\nChoose the CD's folder (the one holding levels.csv), or quit.";

} // namespace

CdChooser::CdChooser(CdCheck holdsCd, FolderPicker pick, QWidget* parent)
    : QDialog(parent), holdsCd_(std::move(holdsCd)), pick_(std::move(pick)) {
    setWindowTitle("Grimvale - CD not found");
    message_ = new QLabel(kNotFound, this);
    message_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    choose_ = buttons->addButton("Choose Folder...", QDialogButtonBox::AcceptRole);
    quit_ = buttons->addButton("Quit", QDialogButtonBox::RejectRole);
    choose_->setDefault(true); // Enter chooses, Esc quits
    // The buttons' own roles would close the dialog before the folder is checked.
    disconnect(buttons, nullptr, this, nullptr);
    connectGuarded(choose_, &QPushButton::clicked, this, [this] { choose(); });
    connect(quit_, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

std::filesystem::path CdChooser::chooseWithDialog(QWidget* parent) {
    QString folder = QFileDialog::getExistingDirectory(parent, "The Grimvale CD's folder");
    return folder.isEmpty() ? std::filesystem::path() : std::filesystem::path(folder.toStdString());
}

void CdChooser::showRefusal(const std::string& why) {
    message_->setText(
        QString::fromStdString(why + ".\n\nChoose the CD's folder (the one holding levels.csv), or quit."));
}

void CdChooser::choose() {
    std::filesystem::path picked = pick_(this);
    if (picked.empty())
        return;
    if (!holdsCd_(picked)) {
        message_->setText(QString::fromStdString("The folder " + picked.string() +
                                                 " does not hold the Grimvale CD (it has no levels.csv).\n\n"
                                                 "Choose another folder, or quit."));
        return;
    }
    folder_ = std::move(picked);
    accept();
}

} // namespace launcher::screens
