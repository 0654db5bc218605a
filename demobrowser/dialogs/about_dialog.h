#pragma once

#include <QDialog>

namespace demobrowser::dialogs {

// The About box: the maker's logo and the credits; OK, Escape or the close box end it.
class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent);
};

} // namespace demobrowser::dialogs
