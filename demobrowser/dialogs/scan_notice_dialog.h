#pragma once

#include <QDialog>

namespace demobrowser::dialogs {

// The notice shown while the demo folders are read, before the browser appears.
class ScanNoticeDialog : public QDialog {
  public:
    ScanNoticeDialog();
};

} // namespace demobrowser::dialogs
