/*
 * Keeps each title's raw bytes beside its decoded text, so lookups compare bytes while sorting and
 * display use the text. A drop from the partner list is accepted and answered with a deferred
 * signal, without the base class's drop handling, so it inserts no entry here.
 */
#include "launcher/screens/level_list_box.h"

#include "common/cp1252.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QTimer>

namespace launcher::screens {
namespace {

constexpr int kTitleRole = Qt::UserRole;

// Sorted lists compare their entries without regard to case.
class TitleItem : public QListWidgetItem {
  public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        int byCase = text().compare(other.text(), Qt::CaseInsensitive);
        // Titles that differ only in case are ordered exactly, so "BASE" sorts before "Base"
        // instead of the two comparing as equal.
        return byCase != 0 ? byCase < 0 : text() < other.text();
    }
};

} // namespace

LevelListBox::LevelListBox(QWidget* parent) : QListWidget(parent) {
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Copy, never move: the lists change only through the operation the drop starts.
    setDefaultDropAction(Qt::CopyAction);
}

void LevelListBox::addTitle(const std::string& title) {
    auto* item = new TitleItem(common::fromCp1252(title));
    item->setData(kTitleRole, QByteArray::fromStdString(title));
    // With sorting on, the item goes to its sorted place, so rows looked up earlier may shift.
    addItem(item);
}

std::string LevelListBox::titleAt(int row) const {
    // A row out of range has no item and gives an empty title.
    const QListWidgetItem* it = item(row);
    return it ? it->data(kTitleRole).toByteArray().toStdString() : std::string();
}

std::optional<int> LevelListBox::findTitle(const std::string& title) const {
    for (int row = 0; row < count(); ++row)
        if (titleAt(row) == title)
            return row;
    return std::nullopt;
}

std::optional<int> LevelListBox::firstSelectedRow() const {
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected())
            return row;
    return std::nullopt;
}

void LevelListBox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so the selection is up to date when listClicked is handled.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listClicked();
}

void LevelListBox::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDropFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LevelListBox::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDropFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LevelListBox::dropEvent(QDropEvent* event) {
    if (!acceptsDropFrom(event->source())) {
        event->ignore();
        return;
    }
    // After a move action the source list would remove the dragged rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The operation is long; run it once the drag has ended.
    QTimer::singleShot(0, this, &LevelListBox::droppedFromPartner);
}

} // namespace launcher::screens
