/*
 * Lays out a small dialog that collects a text and emits find(). It does not search: whoever
 * connects to find() reads findText() and does so.
 */
#include "launcher/screens/find_dialog.h"

#include "launcher/screens/error_report.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace launcher::screens {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setObjectName("findDialog");
    setWindowTitle("Find");
    setModal(false);
    auto* label = new QLabel("Fi&nd what:", this);
    edit_ = new QLineEdit(this);
    edit_->setMinimumWidth(180);
    label->setBuddy(edit_);
    find_ = new QPushButton("&Find Next", this);
    find_->setDefault(true);
    // Fits the edit, which starts empty; the textChanged slot below keeps the two in step from
    // here on.
    find_->setEnabled(false);
    auto* cancel = new QPushButton("Cancel", this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(edit_, 0, 1);
    layout->addWidget(find_, 0, 2);
    layout->addWidget(cancel, 1, 2);
    layout->setColumnStretch(1, 1);

    connectGuarded(edit_, &QLineEdit::textChanged, this,
                   [this](const QString& t) { find_->setEnabled(!t.isEmpty()); });
    connect(find_, &QPushButton::clicked, this, &FindDialog::find);
    // Hiding keeps the dialog and its text for the next showOrRaise().
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindDialog::findText() const {
    return edit_->text();
}

void FindDialog::setFindText(const QString& text) {
    edit_->setText(text);
}

// show() alone does nothing to a dialog already open behind another window, hence raising and
// activating it. Selecting the old text lets typing replace it.
void FindDialog::showOrRaise() {
    show();
    raise();
    activateWindow();
    edit_->setFocus();
    edit_->selectAll();
}

} // namespace launcher::screens
