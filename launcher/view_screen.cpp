/*
 * Shows a document in a read-only text box, with a find dialog and buttons for help and for
 * leaving. A showing loads DocumentFile through loadInto, and the Help button sends the help text
 * through the same path into the same box. Ctrl+F is caught by an event filter on the box, and the
 * dialog's find signal then moves the box's selection, which also serves as the memory of where
 * the next search starts.
 */
#include "launcher/view_screen.h"

#include "common/cdpath.h"
#include "launcher/application.h"
#include "launcher/core/document.h"
#include "launcher/core/find.h"
#include "launcher/find_dialog.h"
#include "launcher/image_button.h"
#include "launcher/label.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

#include <filesystem>

namespace launcher {

TfView::TfView(QWidget* parent) : Screen(parent) {
    setObjectName("fView");
    setWindowTitle("fView");
    setFont(sansFont(11));

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setGeometry(32, 80, 569, 305);
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setFont(monoFont(11));
    // Default tab stops every half inch, as rich-text boxes have them.
    RichEdit1->setTabStopDistance(48);
    // A box on a white page, as rich-text boxes are, whatever the desktop's colours.
    QPalette page = RichEdit1->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    // The selection is hidden while the box lacks the focus.
    page.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    page.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    RichEdit1->setPalette(page);
    // Key presses go to the box that has the focus, not to this screen, so Ctrl+F has to be caught
    // on its way there.
    RichEdit1->installEventFilter(this);

    Image3 = new ImageButton(this, {351, 405, 134, 27}, "Return To Previous Screen");
    Image3->setObjectName("Image3");
    Image2 = new ImageButton(this, {158, 405, 134, 27}, "Display Help");
    Image2->setObjectName("Image2");
    setTabOrder(RichEdit1, Image3);
    setTabOrder(Image3, Image2);
    connect(Image3, &ImageButton::clicked, this, [this] { Application::guarded([this] { Image3Click(); }); });
    connect(Image2, &ImageButton::clicked, this, [this] { Application::guarded([this] { Image2Click(); }); });

    FindDialog1 = new FindDialog(this);
    connect(FindDialog1, &FindDialog::find, this,
            [this] { Application::guarded([this] { FindDialog1Find(); }); });
    beep = [] { QApplication::beep(); };

    // Comes last, since it loads faces into the buttons made above.
    Application::guarded([this] { FormCreate(); });
}

void TfView::FormCreate() {
    DocumentFile.clear();
    loadViewPictures(background, *Image3, *Image2);
}

void loadViewPictures(Picture& background, ImageButton& mainButton, ImageButton& helpButton) {
    background = Screen::loadPicture("images\\fview.bmp");
    loadFaces(mainButton, "images\\fbfmain.bmp", "images\\fbnmain.bmp");
    loadFaces(helpButton, "images\\fbfhelp.bmp", "images\\fbnhelp.bmp");
}

void TfView::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    Application::guarded([this] { FormShow(); });
}

void TfView::hideEvent(QHideEvent* event) {
    // The find dialog searches this screen's text: it goes with it.
    FindDialog1->hide();
    Screen::hideEvent(event);
}

void TfView::FormShow() {
    RichEdit1->setFocus();
    // Loaded anew at each showing: help text left in the box gives way to DocumentFile, which
    // Image2Click does not change.
    loadInto(DocumentFile);
    showNormalFaces();
    placeAtMain();
}

void TfView::Image2Click() {
    if (fMain)
        fMain->PlayCue("guncock.wav");
    loadInto("help.rtf");
    showNormalFaces();
}

void TfView::Image3Click() {
    if (fMain)
        fMain->PlayCue("guncock.wav");
    close();
}

// A missing document empties the box without a word; one that cannot be read is an error.
void TfView::loadInto(std::string_view dataName) {
    std::error_code ec;
    const std::filesystem::path file = common::resolveCdPath(dataName);
    // With the error code passed in, a failing query counts as a missing file instead of throwing.
    if (dataName.empty() || !std::filesystem::is_regular_file(file, ec)) {
        RichEdit1->clear();
        return;
    }
    // Read before the box is touched: if this throws, the earlier text stays.
    const std::string bytes = core::readDataFile(file, dataName);
    core::loadDocument(bytes, *RichEdit1->document());
    // Lets the first search in a new document start at its top.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TfView::showNormalFaces() {
    Image2->showNormalFace();
    Image3->showNormalFace();
}

bool TfView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Drops the keypad flag, so that only real modifiers are compared; Ctrl+Shift+F does not
        // match.
        Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F && mods == Qt::ControlModifier) {
            if (!FindDialog1->isVisible() && !findPlaced_) {
                // Beside the text, over the picture's heading, the first time only.
                FindDialog1->adjustSize();
                // With a screen 640 wide and a dialog 300 wide, its left edge lands 332 from the
                // screen's left.
                FindDialog1->move(mapToGlobal(QPoint(width() - FindDialog1->width() - 8, 8)));
                findPlaced_ = true;
            }
            FindDialog1->showOrRaise();
            // The key is used up here and does not reach the text box.
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void TfView::FindDialog1Find() {
    const QString needle = FindDialog1->findText();
    const QString text = RichEdit1->document()->toPlainText();
    QTextCursor cursor = RichEdit1->textCursor();
    // Starting after the selection steps from match to match: in "abcabc" a search for "abc"
    // selects 0 to 3, then 3 to 6, then beeps and leaves the selection as it was.
    if (auto at = core::findForward(text, needle, cursor.selectionEnd())) {
        cursor.setPosition(static_cast<int>(*at));
        // Keeping the anchor at the start of the match turns the move into a selection.
        cursor.setPosition(static_cast<int>(*at + needle.size()), QTextCursor::KeepAnchor);
        RichEdit1->setTextCursor(cursor);
    } else if (beep) {
        beep();
    }
    RichEdit1->ensureCursorVisible();
    repaint();
}

} // namespace launcher
