#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace launcher::screens {

// The viewer's modeless find dialog: a find text and a Find Next button. The search
// always runs down and always matches case, so it offers no such choices.
class FindDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FindDialog(QWidget* parent);

    QString findText() const;
    void setFindText(const QString& text);
    // Shows the dialog, or brings it to the front when it is open.
    void showOrRaise();

    QPushButton* findButton() const { return find_; }

  signals:
    void find();

  private:
    QLineEdit* edit_;
    QPushButton* find_;
};

} // namespace launcher::screens
