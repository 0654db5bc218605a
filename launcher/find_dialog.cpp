/*
 * Builds a small modeless find window that passes a click on Find Next on as find and leaves the
 * search to others. Cancel only hides it, so the text is still there at the next showOrRaise.
 */
#include "launcher/find_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace launcher {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent, Qt::Dialog) {
    setObjectName("FindDialog1");
    setWindowTitle("Find");
    setModal(false);
    auto* label = new QLabel("Fi&nd what:", this);
    edit_ = new QLineEdit(this);
    label->setBuddy(edit_);
    find_ = new QPushButton("&Find Next", this);
    find_->setDefault(true);
    // The edit starts empty; textChanged below keeps the button in step, also when setFindText
    // changes the text.
    find_->setEnabled(false);
    auto* cancel = new QPushButton("Cancel", this);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);

    connect(edit_, &QLineEdit::textChanged, this,
            [this](const QString& t) { find_->setEnabled(!t.isEmpty()); });
    connect(find_, &QPushButton::clicked, this, &FindDialog::find);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindDialog::findText() const {
    return edit_->text();
}

void FindDialog::setFindText(const QString& text) {
    edit_->setText(text);
}

void FindDialog::showOrRaise() {
    show();
    raise();
    activateWindow();
    edit_->setFocus();
    // With the old text selected, typing replaces it.
    edit_->selectAll();
}

} // namespace launcher
