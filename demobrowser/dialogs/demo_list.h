#pragma once

#include "demobrowser/core/entry.h"

#include <QListWidget>

#include <vector>

namespace demobrowser::dialogs {

// The demo list: every row drawn by paintDemoRow with its demo's icon, rows of the
// list font's height, panel grey below the last row, a vertical scroll bar always.
// Like a single-selection list box, one row stays selected: Ctrl+click or Ctrl+Space
// on it does not clear the highlight the buttons act on.
class DemoList : public QListWidget {
  public:
    DemoList(const std::vector<core::DemoEntry>& catalogue, QWidget* parent);

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

} // namespace demobrowser::dialogs
