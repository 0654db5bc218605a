/*
 * Asks for the CD's folder or a disc image until one opens or the user quits. The caller supplies
 * two functions, one that picks a path and one that tries to open it. A path that opens is kept as
 * the medium and the dialog is accepted; a refused one only changes the message, and the dialog
 * stays open for another try.
 */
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
    "or on the mounted media.\n\nChoose the CD's folder (the one holding levels.csv) or a disc image "
    "of it, or quit.";

} // namespace

CdChooser::CdChooser(CdOpener openCd, Picker pick, QWidget* parent)
    : QDialog(parent), openCd_(std::move(openCd)), pick_(std::move(pick)) {
    setWindowTitle("Grimvale - CD not found");
    message_ = new QLabel(kNotFound, this);
    message_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    choose_ = buttons->addButton("Choose Folder...", QDialogButtonBox::AcceptRole);
    chooseImage_ = buttons->addButton("Choose Image...", QDialogButtonBox::AcceptRole);
    quit_ = buttons->addButton("Quit", QDialogButtonBox::RejectRole);
    choose_->setDefault(true); // Enter chooses, Esc quits
    // The buttons' own roles would close the dialog before the folder is checked.
    disconnect(buttons, nullptr, this, nullptr);
    connectGuarded(choose_, &QPushButton::clicked, this, [this] { choose(Pick::folder); });
    connectGuarded(chooseImage_, &QPushButton::clicked, this, [this] { choose(Pick::image); });
    // Needs no check, so it is connected directly; quitting leaves medium_ untouched.
    connect(quit_, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

std::filesystem::path CdChooser::chooseWithDialog(QWidget* parent, Pick kind) {
    // The image extensions are listed in both cases because matching can depend on case. A name
    // such as "Disc.Iso" can still be reached through "All files".
    const QString chosen =
        kind == Pick::folder
            ? QFileDialog::getExistingDirectory(parent, "The Grimvale CD's folder")
            : QFileDialog::getOpenFileName(parent, "A disc image of the Grimvale CD", QString(),
                                           "Disc images (*.iso *.cue *.nrg *.ccd *.img *.bin *.ISO *.CUE "
                                           "*.NRG *.CCD *.IMG *.BIN);;All files (*)");
    // A cancelled dialog gives an empty string, passed on as the empty path that choose() takes
    // for no choice.
    return chosen.isEmpty() ? std::filesystem::path() : std::filesystem::path(chosen.toStdString());
}

void CdChooser::showRefusal(const std::string& why) {
    // The reason must come without its full stop: "The disc is unreadable" is shown as "The disc
    // is unreadable." above the request to choose again.
    message_->setText(QString::fromStdString(
        why + ".\n\nChoose the CD's folder (the one holding levels.csv) or a disc image of it, or quit."));
}

void CdChooser::choose(Pick kind) {
    std::filesystem::path picked = pick_(this, kind);
    // Nothing was picked, so the dialog stays open with its present message.
    if (picked.empty())
        return;
    // Held in a local until it is known to be set, so a refused path does not overwrite medium_.
    std::shared_ptr<const common::medium::Medium> medium = openCd_(picked);
    if (!medium) {
        // The text names the refused path and fits the kind of choice, since a file can also fail
        // by not being readable as an image.
        message_->setText(QString::fromStdString(
            kind == Pick::folder
                ? "The folder " + picked.string() +
                      " does not hold the Grimvale CD (it has no levels.csv).\n\n"
                      "Choose another folder or an image, or quit."
                : "The file " + picked.string() +
                      " is no disc image of the Grimvale CD (it cannot be read as one, or "
                      "it has no levels.csv).\n\nChoose another image or a folder, or quit."));
        return;
    }
    // Stored before accept(), which runs the slots connected to the dialog's signals at once; they
    // can already rely on the medium.
    medium_ = std::move(medium);
    accept();
}

} // namespace launcher::screens
