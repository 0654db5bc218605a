#pragma once

#include <QListWidget>

#include <optional>
#include <string>

namespace launcher::screens {

// A list of level titles kept sorted without regard to case. Titles are the catalogue's
// bytes; the list shows them decoded. Items can be dragged to a partner list only.
class LevelListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit LevelListBox(QWidget* parent);

    void addTitle(const std::string& title);
    std::string titleAt(int row) const;
    // The first row holding `title`, if any.
    std::optional<int> findTitle(const std::string& title) const;
    std::optional<int> firstSelectedRow() const;
    // The drop partner: only items dragged from it are accepted.
    void setPartner(LevelListBox* partner) { partner_ = partner; }
    bool acceptsDropFrom(const QObject* source) const { return partner_ && source == partner_; }

  signals:
    // A click anywhere in the list, on an entry or not.
    void listClicked();
    // Items of the partner list were dropped here.
    void droppedFromPartner();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    LevelListBox* partner_ = nullptr;
};

} // namespace launcher::screens
