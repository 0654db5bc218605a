#pragma once

#include "launcher/screen.h"

#include <QPixmap>

#include <functional>
#include <string>
#include <string_view>

class QTextEdit;

namespace launcher {

class FindDialog;
class ImageButton;

// The document viewer: shows DocumentFile (rich text formatted, anything else as plain
// text), searches it forward with Ctrl+F, and jumps to the help text.
class TfView : public Screen {
    Q_OBJECT
  public:
    explicit TfView(QWidget* parent = nullptr);

    // The file to show at the next showing, relative to the current folder.
    std::string DocumentFile;

    QTextEdit* RichEdit1 = nullptr;
    ImageButton* Image2 = nullptr; // Help
    ImageButton* Image3 = nullptr; // Main
    FindDialog* FindDialog1 = nullptr;

    // The find step, run by the dialog's Find Next button.
    void FindDialog1Find();
    // Sounds when a search finds nothing more; tests replace it.
    std::function<void()> beep;

  protected:
    bool placedAtMain() const override { return false; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void Image2Click();
    void Image3Click();
    void loadInto(std::string_view dataName);
    void showNormalFaces();

    bool findPlaced_ = false;
};

// The pictures the viewer shares with the About screen, loaded in this order: the
// background, the Main button's faces, the Help button's faces.
void loadViewPictures(Picture& background, ImageButton& mainButton, ImageButton& helpButton);

} // namespace launcher
