#pragma once

#include "launcher/screens/screen.h"

#include <functional>
#include <string>
#include <string_view>

class QTextEdit;

namespace launcher::screens {

class FindDialog;
class ImageButton;

// The document viewer: shows its document (rich text formatted, anything else as plain
// text), searches it forward with Ctrl+F, and jumps to the help text.
class ViewerScreen : public Screen {
    Q_OBJECT
  public:
    explicit ViewerScreen(LauncherContext& context, QWidget* parent = nullptr);

    // The CD file to show at the next showing.
    const std::string& documentFile() const { return documentFile_; }
    void setDocumentFile(std::string dataName) { documentFile_ = std::move(dataName); }
    // Shows the document until the viewer closes.
    void open(const std::string& dataName);

    // The find step, run by the dialog's Find Next button.
    void findNext();
    // Sounds when a search finds nothing more; tests replace it.
    std::function<void()> beep;

    QTextEdit* text() const { return text_; }
    FindDialog* findDialog() const { return findDialog_; }
    ImageButton* helpButton() const { return helpButton_; }
    ImageButton* backButton() const { return backButton_; }

  protected:
    bool placedAtMain() const override { return false; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onCreate();
    void onShow();
    void showHelp();
    void loadInto(std::string_view dataName);
    void showNormalFaces();

    std::string documentFile_;
    QTextEdit* text_ = nullptr;
    ImageButton* helpButton_ = nullptr;
    ImageButton* backButton_ = nullptr;
    FindDialog* findDialog_ = nullptr;
    bool findPlaced_ = false;
};

// The pictures the viewer shares with the About screen, loaded in this order: the
// background, the Back button's faces, the Help button's faces.
void loadViewerPictures(const LauncherContext& context, Picture& background, ImageButton& backButton,
                        ImageButton& helpButton);

} // namespace launcher::screens
