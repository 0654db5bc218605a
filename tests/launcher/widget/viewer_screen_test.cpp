/*
 * Tests the viewer screen from outside, through its accessors: documents are loaded by name and
 * shown, buttons and keys get simulated input, and the results are read from the text box, the
 * find dialog and the beep count. A new screen is built for each test on the context the base
 * fixture has ready. Showing loads the document, the help button replaces only the text, and a
 * search starts at the caret and runs forward to the end without wrapping. A search that finds
 * nothing shows up as one more beep, with caret and selection left alone.
 */
#include "launcher/core/documents/document.h"
#include "launcher/screens/find_dialog.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/viewer_screen.h"
#include "tests/launcher/widget/reading_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace launcher;
using namespace launcher::screens;

namespace {

class ViewerScreenTest : public readingtest::ReadingScreenTest {
  protected:
    void SetUp() override {
        // The base part runs first because the screen is built from its context, and the main
        // screen has to exist for the position check.
        ReadingScreenTest::SetUp();
        view = std::make_unique<ViewerScreen>(context);
        // The lambda keeps a pointer to the fixture, so the screen must not outlive it; TearDown()
        // destroys the screen in time.
        view->beep = [this] { ++beeps; };
    }
    void TearDown() override {
        view.reset();
        ReadingScreenTest::TearDown();
    }

    // Setting the name comes before show(), which starts the loading. Processing events lets
    // anything queued by showing finish before the checks.
    void showDocument(const char* name) {
        view->setDocumentFile(name);
        view->show();
        QCoreApplication::processEvents();
    }

    // The find step on `text` with the caret at `caret` (no selection).
    void prepareFind(const QString& text, const QString& needle, int caret) {
        view->text()->setPlainText(text);
        // textCursor() returns a copy, so moving it changes nothing on the screen until
        // setTextCursor() puts it back.
        QTextCursor c = view->text()->textCursor();
        c.setPosition(caret);
        view->text()->setTextCursor(c);
        view->findDialog()->setFindText(needle);
    }

    QString selection() const { return view->text()->textCursor().selectedText(); }

    std::unique_ptr<ViewerScreen> view;
    // Counts from zero in each test, since GoogleTest creates a new fixture object for every one.
    int beeps = 0;
};

TEST_F(ViewerScreenTest, CreatedEmptyWithoutReports) {
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
    EXPECT_EQ(view->documentFile(), "");
    EXPECT_TRUE(view->text()->isReadOnly());
    EXPECT_EQ(view->text()->geometry(), QRect(32, 80, 569, 305));
}

TEST_F(ViewerScreenTest, HelpShowsFormattedOverTheMainScreen) {
    showDocument("help.rtf");
    EXPECT_EQ(view->pos(), main->pos());
    QTextDocument* doc = view->text()->document();
    EXPECT_TRUE(doc->toPlainText().startsWith("Grimvale Help")) << doc->toPlainText().toStdString();
    QTextCharFormat title = doc->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Arial"});
    // A control word in the visible text would mean that the RTF source was shown instead of being
    // read as formatting.
    EXPECT_FALSE(doc->toPlainText().contains("\\par"));
    EXPECT_EQ(view->text()->textCursor().position(), 0);
}

TEST_F(ViewerScreenTest, WebSiteListShowsAsPlainTextInTheBoxFont) {
    showDocument("text\\websites.txt");
    // The document name uses a backslash, as data names here do, while the helper reads the same
    // file by a path with a forward slash.
    const std::string bytes = readingtest::readBytes("text/websites.txt");
    EXPECT_EQ(view->text()->toPlainText(), core::documents::plainDocumentText(bytes));
    EXPECT_EQ(view->text()->font().pixelSize(), 11);
    EXPECT_EQ(view->text()->font().styleHint(), QFont::Monospace);
    EXPECT_FALSE(view->text()->document()->firstBlock().begin().fragment().charFormat().hasProperty(
        QTextFormat::FontFamilies));
}

TEST_F(ViewerScreenTest, AMissingDocumentEmptiesTheBoxSilently) {
    showDocument("help.rtf");
    // Without hiding, the next show() would find the widget visible already and send no show
    // event, and the help text would stay.
    view->hide();
    showDocument("text\\nothere.txt");
    EXPECT_EQ(view->text()->toPlainText(), "");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(ViewerScreenTest, HelpButtonLoadsHelpAndKeepsTheDocumentFile) {
    showDocument("text\\websites.txt");
    QTest::mouseClick(view->helpButton(), Qt::LeftButton, {}, {10, 10});
    // The stored name still points to the list while the box shows help; the next showing below
    // relies on the two being separate.
    EXPECT_EQ(view->documentFile(), "text\\websites.txt");
    EXPECT_TRUE(view->text()->toPlainText().startsWith("Grimvale Help"));
    // Back to the main menu and the web-site list again: the list shows again.
    QTest::mouseClick(view->backButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_FALSE(view->isVisible());
    showDocument("text\\websites.txt");
    EXPECT_EQ(view->text()->toPlainText(),
              core::documents::plainDocumentText(readingtest::readBytes("text/websites.txt")));
}

TEST_F(ViewerScreenTest, HelpButtonWithoutHelpEmptiesTheBox) {
    showDocument("text\\websites.txt");
    // help.rtf is taken away only after the list is shown, so the box has text that the click must
    // clear.
    replaceFile("help.rtf", std::nullopt);
    QTest::mouseClick(view->helpButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(view->text()->toPlainText(), "");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(ViewerScreenTest, OnlyCtrlFOpensTheFindDialog) {
    showDocument("help.rtf");
    struct Case {
        Qt::KeyboardModifiers mods;
        bool opens;
    };
    // Control alone is tried last because the dialog stays open from then on. Each earlier case
    // needs it still closed to show that its modifiers do not open it.
    for (Case c : {Case{Qt::ControlModifier | Qt::ShiftModifier, false}, Case{Qt::AltModifier, false},
                   Case{Qt::NoModifier, false}, Case{Qt::ControlModifier | Qt::AltModifier, false},
                   Case{Qt::ControlModifier, true}}) {
        QTest::keyClick(view->text(), Qt::Key_F, c.mods);
        EXPECT_EQ(view->findDialog()->isVisible(), c.opens) << c.mods.toInt();
    }
    // Opening it again keeps it open, with its last find text.
    view->findDialog()->setFindText("Quake");
    QTest::keyClick(view->text(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(view->findDialog()->isVisible());
    EXPECT_EQ(view->findDialog()->findText(), "Quake");
}

TEST_F(ViewerScreenTest, TheFindDialogGoesWithTheViewer) {
    showDocument("help.rtf");
    QTest::keyClick(view->text(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(view->findDialog()->isVisible());
    view->findDialog()->setFindText("Quake");
    // Closing the screen has to take the dialog along, and the next showing must not bring it back
    // by itself. The find text lives on in the dialog, which is hidden, not rebuilt.
    view->close();
    EXPECT_FALSE(view->findDialog()->isVisible());
    showDocument("help.rtf");
    EXPECT_FALSE(view->findDialog()->isVisible());
    EXPECT_EQ(view->findDialog()->findText(), "Quake");
}

TEST_F(ViewerScreenTest, FindIsCaseSensitive) {
    prepareFind("welcome to quake", "Quake", 0);
    view->findNext();
    EXPECT_EQ(beeps, 1);
    // The lower-case quake is the only candidate, so a search that ignored case would leave it
    // selected here.
    EXPECT_EQ(selection(), "");
}

TEST_F(ViewerScreenTest, FindWithTheCaretAtTheEndBeeps) {
    prepareFind("Quake is here", "Quake", 13);
    view->findNext();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(view->text()->textCursor().position(), 13);
}

TEST_F(ViewerScreenTest, TwoPressesWithOneOccurrenceSelectThenBeep) {
    prepareFind("one Quake only", "Quake", 0);
    QTest::mouseClick(view->findDialog()->findButton(), Qt::LeftButton);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(selection(), "Quake");
    // Quake starts at 4, after the three letters of one and a space. The second press searches on
    // from the end of this selection, at 9, and finds nothing.
    EXPECT_EQ(view->text()->textCursor().selectionStart(), 4);
    QTest::mouseClick(view->findDialog()->findButton(), Qt::LeftButton);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(selection(), "Quake");
}

TEST_F(ViewerScreenTest, FindMovesFromMatchToMatchWithoutWrapping) {
    prepareFind("Quake a Quake b Quake", "Quake", 1);
    std::vector<int> starts;
    for (int i = 0; i < 3; ++i) {
        view->findNext();
        starts.push_back(view->text()->textCursor().selectionStart());
    }
    // From caret 1 the match at 0 is behind. The first press selects 8, the second 16, and the
    // third beeps without moving, where a wrapping search would have gone back to 0.
    EXPECT_EQ(starts, (std::vector<int>{8, 16, 16}));
    EXPECT_EQ(beeps, 1);
}

TEST_F(ViewerScreenTest, FindAcrossParagraphsOfARichDocument) {
    showDocument("help.rtf");
    QString text = view->text()->toPlainText();
    qsizetype expected = text.indexOf("Run Quake");
    // Catches a phrase that is missing, where indexOf() gives -1, and one at the very start, which
    // would not test a search across paragraphs.
    ASSERT_GT(expected, 0);
    view->findDialog()->setFindText("Run Quake");
    view->findNext();
    EXPECT_EQ(view->text()->textCursor().selectionStart(), expected);
    EXPECT_EQ(selection(), "Run Quake");
}

TEST_F(ViewerScreenTest, EmptyFindTextBeeps) {
    prepareFind("Quake", "", 0);
    view->findNext();
    // An empty string would match at every position, so the beep shows that it counts as nothing
    // to find.
    EXPECT_EQ(beeps, 1);
}

TEST_F(ViewerScreenTest, DocumentsLongerThanTheOldLimitAreSearchedToTheEnd) {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += "line of the long document number " + QString::number(i) + "\n";
    text += "the last word is Shub";
    // The 3000 lines have 33 fixed characters, a number and a line break each, 112890 in all. With
    // the 21 of the last line the text has 112911, and the match at 112907 lies well past the
    // limit checked here.
    ASSERT_GT(text.size(), 65534);
    prepareFind(text, "Shub", 70000);
    view->findNext();
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(view->text()->textCursor().selectionStart(), text.size() - 4);
}

} // namespace
