#pragma once

#include <QDialog>

namespace vantrel::ui {

// The About box: the maker's logo and the credits; OK, Escape or the close box end it.
class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent);
};

} // namespace vantrel::ui
