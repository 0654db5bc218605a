#include "launcher/screens/viewer_screen.h"

#include "launcher/core/documents/document.h"
#include "launcher/core/documents/find.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/find_dialog.h"
#include "launcher/screens/footer_buttons.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/label.h"
#include "launcher/screens/launcher_context.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

#include <filesystem>

namespace launcher::screens {

ViewerScreen::ViewerScreen(LauncherContext& context, QWidget* parent) : Screen(context, parent) {
    setObjectName("viewerScreen");
    setWindowTitle("fView");
    setFont(sansFont(11));

    text_ = new QTextEdit(this);
    text_->setObjectName("text");
    text_->setGeometry(32, 80, 569, 305);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setFont(monoFont(11));
    // Default tab stops every half inch, as rich-text boxes have them.
    text_->setTabStopDistance(48);
    // A box on a white page, as rich-text boxes are, whatever the desktop's colours.
    QPalette page = text_->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    // The selection is hidden while the box lacks the focus.
    page.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    page.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    text_->setPalette(page);
    text_->installEventFilter(this);

    auto footer = makeFooterButtons(
        this, "Return To Previous Screen", [this] { showHelp(); }, afterGunCock([this] { close(); }));
    helpButton_ = footer.help;
    backButton_ = footer.back;
    setTabOrder(text_, backButton_);
    setTabOrder(backButton_, helpButton_);

    findDialog_ = new FindDialog(this);
    connectGuarded(findDialog_, &FindDialog::find, this, [this] { findNext(); });
    beep = [] { QApplication::beep(); };

    guarded([this] { onCreate(); });
}

void ViewerScreen::onCreate() {
    documentFile_.clear();
    loadViewerPictures(context(), background, *backButton_, *helpButton_);
}

void loadViewerPictures(const LauncherContext& context, Picture& background, ImageButton& backButton,
                        ImageButton& helpButton) {
    background = context.loadPicture("images\\fview.bmp");
    loadFaces(context, backButton, "images\\fbfmain.bmp", "images\\fbnmain.bmp");
    loadFaces(context, helpButton, "images\\fbfhelp.bmp", "images\\fbnhelp.bmp");
}

void ViewerScreen::open(const std::string& dataName) {
    documentFile_ = dataName;
    exec();
}

void ViewerScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    guarded([this] { onShow(); });
}

void ViewerScreen::hideEvent(QHideEvent* event) {
    // The find dialog searches this screen's text: it goes with it.
    findDialog_->hide();
    Screen::hideEvent(event);
}

void ViewerScreen::onShow() {
    text_->setFocus();
    loadInto(documentFile_);
    showNormalFaces();
    placeAtMain();
}

// Help inside the viewer: the help text in place of the document, which stays the one
// shown at the next showing.
void ViewerScreen::showHelp() {
    playCue("guncock.wav");
    loadInto("help.rtf");
    showNormalFaces();
}

// A missing document empties the box without a word; one that cannot be read is an error.
void ViewerScreen::loadInto(std::string_view dataName) {
    const common::medium::Medium& medium = *context().medium;
    const std::optional<std::string> file = dataName.empty() ? std::nullopt : medium.resolve(dataName);
    const std::optional<common::medium::Entry> entry = file ? medium.entry(*file) : std::nullopt;
    if (!entry || entry->kind != common::medium::EntryKind::file) {
        text_->clear();
        return;
    }
    const std::string bytes = core::documents::readDataFile(medium, dataName);
    core::documents::loadDocument(bytes, *text_->document());
    text_->moveCursor(QTextCursor::Start);
}

void ViewerScreen::showNormalFaces() {
    helpButton_->showNormalFace();
    backButton_->showNormalFace();
}

bool ViewerScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F && mods == Qt::ControlModifier) {
            if (!findDialog_->isVisible() && !findPlaced_) {
                // Beside the text, over the picture's heading, the first time only. From the
                // place the screen was given, the main screen's: under a reparenting window
                // manager Qt maps a frameless window's points as if it stood at the screen's
                // corner, and for a moment after the first showing it takes its own place to
                // be there too.
                const QWidget* main = context().mainScreen();
                const QPoint origin = main && main != this ? main->pos() : pos();
                findDialog_->adjustSize();
                findDialog_->move(origin + QPoint(width() - findDialog_->width() - 8, 8));
                findPlaced_ = true;
            }
            findDialog_->showOrRaise();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void ViewerScreen::findNext() {
    const QString needle = findDialog_->findText();
    const QString text = text_->document()->toPlainText();
    QTextCursor cursor = text_->textCursor();
    if (auto at = core::documents::findForward(text, needle, cursor.selectionEnd())) {
        cursor.setPosition(static_cast<int>(*at));
        cursor.setPosition(static_cast<int>(*at + needle.size()), QTextCursor::KeepAnchor);
        text_->setTextCursor(cursor);
    } else if (beep) {
        beep();
    }
    text_->ensureCursorVisible();
    repaint();
}

} // namespace launcher::screens
