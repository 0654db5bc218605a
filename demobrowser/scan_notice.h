#pragma once

#include <QDialog>

namespace vantrel::ui {

// The notice shown while the demo folders are read, before the browser appears.
class ScanNoticeDialog : public QDialog {
  public:
    ScanNoticeDialog();
};

} // namespace vantrel::ui
