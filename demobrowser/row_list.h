#pragma once

#include "demobrowser/core/entry.h"

#include <QListWidget>

#include <vector>

namespace vantrel::ui {

// The demo list: every row drawn by paintDemoRow with its demo's icon, rows of the
// list font's height, panel grey below the last row, a vertical scroll bar always.
class RowList : public QListWidget {
  public:
    RowList(const std::vector<core::DemoEntry>& catalogue, QWidget* parent);
};

} // namespace vantrel::ui
