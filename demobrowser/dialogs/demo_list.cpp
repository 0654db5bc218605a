/*
 * Shows the catalogue as a list whose rows are painted by a delegate. The item supplies the name
 * and the catalogue, looked up by the same row number, the icon, so the list must keep the
 * vector's order. Selection commands are rewritten so that a click or key on a row cannot take its
 * highlight away.
 */
#include "demobrowser/dialogs/demo_list.h"

#include "demobrowser/dialogs/look.h"
#include "demobrowser/dialogs/row_painter.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace demobrowser::dialogs {
namespace {

class RowDelegate : public QStyledItemDelegate {
  public:
    RowDelegate(const std::vector<core::DemoEntry>& catalogue, QObject* parent)
        : QStyledItemDelegate(parent), catalogue_(catalogue), font_(listFont()) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        // While the catalogue is being read a row can exist before its entry; it is left
        // unpainted.
        if (row < 0 || std::size_t(row) >= catalogue_.size())
            return;
        paintDemoRow(*painter, option.rect, catalogue_[std::size_t(row)].icon, index.data().toString(),
                     option.state & QStyle::State_Selected, font_);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), kListFontHeight);
    }

  private:
    // A reference, so the rows follow the owner's vector when it is refilled.
    const std::vector<core::DemoEntry>& catalogue_;
    QFont font_;
};

} // namespace

DemoList::DemoList(const std::vector<core::DemoEntry>& catalogue, QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new RowDelegate(catalogue, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kPanelGrey);
    colours.setColor(QPalette::Text, kRowText);
    setPalette(colours);
}

QItemSelectionModel::SelectionFlags DemoList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    // NoUpdate must pass through, or events that should leave the selection alone would select a
    // row.
    if (!index.isValid() || flags == QItemSelectionModel::NoUpdate)
        return flags;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

} // namespace demobrowser::dialogs
