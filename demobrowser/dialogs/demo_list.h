#pragma once

#include "demobrowser/core/entry.h"

#include <QListWidget>

#include <vector>

namespace demobrowser::dialogs {

// The demo list: every row drawn by paintDemoRow with its demo's icon, rows of the
// list font's height, panel grey below the last row, a vertical scroll bar always.
class DemoList : public QListWidget {
  public:
    DemoList(const std::vector<core::DemoEntry>& catalogue, QWidget* parent);
};

} // namespace demobrowser::dialogs
