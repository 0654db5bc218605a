/*
 * Drives the document viewer as a user would: it shows a named document, clicks the help, back and
 * find buttons, and then reads the text box and its caret. The fixture builds a new viewer for
 * each test and swaps its beep for a counter, so that a search without a result can be checked as
 * a number. Loading tests go through showDocument() and the sample's files, while tests of the
 * search rules put their own text in with prepareFind(). Where nothing may be complained about,
 * the collected reports must stay empty.
 */
#include "launcher/core/document.h"
#include "launcher/find_dialog.h"
#include "launcher/image_button.h"
#include "launcher/view_screen.h"
#include "tests/launcher/widget/reading_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace launcher;

namespace {

class ViewScreenTest : public readingtest::ReadingScreenTest {
  protected:
    void SetUp() override {
        ReadingScreenTest::SetUp();
        view = std::make_unique<TfView>();
        // fView only borrows the viewer; the unique_ptr keeps the ownership.
        fView = view.get();
        view->beep = [this] { ++beeps; };
    }
    void TearDown() override {
        // The viewer goes first, in the reverse order of SetUp(), while the base fixture's state
        // is still there.
        view.reset();
        ReadingScreenTest::TearDown();
    }

    // The name has to be in place before show(), because showing is what loads the document.
    // Events are processed afterwards so that work queued by showing is done before a test reads
    // the box.
    void showDocument(const char* name) {
        view->DocumentFile = name;
        view->show();
        QCoreApplication::processEvents();
    }

    // The find step on `text` with the caret at `caret` (no selection).
    void prepareFind(const QString& text, const QString& needle, int caret) {
        view->RichEdit1->setPlainText(text);
        QTextCursor c = view->RichEdit1->textCursor();
        // setPosition() moves the anchor along with the caret, which drops any selection. The
        // cursor is a copy, so the move takes effect only when setTextCursor() hands it back.
        c.setPosition(caret);
        view->RichEdit1->setTextCursor(c);
        view->FindDialog1->setFindText(needle);
    }

    QString selection() const { return view->RichEdit1->textCursor().selectedText(); }

    std::unique_ptr<TfView> view;
    int beeps = 0;
};

TEST_F(ViewScreenTest, CreatedEmptyWithoutReports) {
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
    EXPECT_EQ(view->DocumentFile, "");
    EXPECT_TRUE(view->RichEdit1->isReadOnly());
    EXPECT_EQ(view->RichEdit1->geometry(), QRect(32, 80, 569, 305));
}

TEST_F(ViewScreenTest, HelpShowsFormattedOverTheMainScreen) {
    showDocument("help.rtf");
    EXPECT_EQ(view->pos(), main->pos());
    QTextDocument* doc = view->RichEdit1->document();
    EXPECT_TRUE(doc->toPlainText().startsWith("Grimvale Help")) << doc->toPlainText().toStdString();
    // The first fragment of the first block belongs to the title, so its format tells whether bold
    // type and font name came over from the RTF.
    QTextCharFormat title = doc->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_FALSE(doc->toPlainText().contains("\\par"));
    EXPECT_EQ(view->RichEdit1->textCursor().position(), 0);
}

TEST_F(ViewScreenTest, WebSiteListShowsAsPlainTextInTheBoxFont) {
    showDocument("text\\websites.txt");
    const std::string bytes = readingtest::readBytes("text/websites.txt");
    EXPECT_EQ(view->RichEdit1->toPlainText(), core::plainDocumentText(bytes));
    EXPECT_EQ(view->RichEdit1->font().pixelSize(), 11);
    EXPECT_EQ(view->RichEdit1->font().styleHint(), QFont::Monospace);
    // With no family set on the text itself, the box font checked above is the one that applies.
    EXPECT_FALSE(view->RichEdit1->document()->firstBlock().begin().fragment().charFormat().hasProperty(
        QTextFormat::FontFamilies));
}

TEST_F(ViewScreenTest, AMissingDocumentEmptiesTheBoxSilently) {
    showDocument("help.rtf");
    // Help is loaded first so that an empty box means the old text was cleared. The viewer is
    // hidden in between because show() on a visible widget sends no new show event.
    view->hide();
    showDocument("text\\nothere.txt");
    EXPECT_EQ(view->RichEdit1->toPlainText(), "");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(ViewScreenTest, HelpButtonLoadsHelpAndKeepsTheDocumentFile) {
    showDocument("text\\websites.txt");
    QTest::mouseClick(view->Image2, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(view->DocumentFile, "text\\websites.txt");
    EXPECT_TRUE(view->RichEdit1->toPlainText().startsWith("Grimvale Help"));
    // Back to the main menu and the web-site list again: the list shows again.
    QTest::mouseClick(view->Image3, Qt::LeftButton, {}, {10, 10});
    EXPECT_FALSE(view->isVisible());
    // The name is the same as before, so the new showing, not a changed name, must replace the
    // help text.
    showDocument("text\\websites.txt");
    EXPECT_EQ(view->RichEdit1->toPlainText(),
              core::plainDocumentText(readingtest::readBytes("text/websites.txt")));
}

TEST_F(ViewScreenTest, HelpButtonWithoutHelpEmptiesTheBox) {
    showDocument("text\\websites.txt");
    replaceFile("help.rtf", std::nullopt);
    // The list is still in the box here, so an empty box afterwards shows that the click cleared
    // it.
    QTest::mouseClick(view->Image2, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(view->RichEdit1->toPlainText(), "");
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(ViewScreenTest, OnlyCtrlFOpensTheFindDialog) {
    showDocument("help.rtf");
    struct Case {
        Qt::KeyboardModifiers mods;
        bool opens;
    };
    // The one case that opens the dialog must stay last: nothing closes the dialog between rounds,
    // so a false case after it would still find it visible.
    for (Case c : {Case{Qt::ControlModifier | Qt::ShiftModifier, false}, Case{Qt::AltModifier, false},
                   Case{Qt::NoModifier, false}, Case{Qt::ControlModifier | Qt::AltModifier, false},
                   Case{Qt::ControlModifier, true}}) {
        QTest::keyClick(view->RichEdit1, Qt::Key_F, c.mods);
        EXPECT_EQ(view->FindDialog1->isVisible(), c.opens) << c.mods.toInt();
    }
    // Opening it again keeps it open, with its last find text.
    view->FindDialog1->setFindText("Quake");
    QTest::keyClick(view->RichEdit1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(view->FindDialog1->isVisible());
    EXPECT_EQ(view->FindDialog1->findText(), "Quake");
}

TEST_F(ViewScreenTest, TheFindDialogGoesWithTheViewer) {
    showDocument("help.rtf");
    QTest::keyClick(view->RichEdit1, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(view->FindDialog1->isVisible());
    view->FindDialog1->setFindText("Quake");
    view->close();
    EXPECT_FALSE(view->FindDialog1->isVisible());
    showDocument("help.rtf");
    // The viewer comes back without the dialog, even though the dialog was open when the viewer
    // closed; only its find text is kept.
    EXPECT_FALSE(view->FindDialog1->isVisible());
    EXPECT_EQ(view->FindDialog1->findText(), "Quake");
}

TEST_F(ViewScreenTest, FindIsCaseSensitive) {
    prepareFind("welcome to quake", "Quake", 0);
    view->FindDialog1Find();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(selection(), "");
}

TEST_F(ViewScreenTest, FindWithTheCaretAtTheEndBeeps) {
    // The text is 13 characters long, so position 13 is behind its last letter. The only match
    // lies before the caret and must not be found.
    prepareFind("Quake is here", "Quake", 13);
    view->FindDialog1Find();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(view->RichEdit1->textCursor().position(), 13);
}

TEST_F(ViewScreenTest, TwoPressesWithOneOccurrenceSelectThenBeep) {
    prepareFind("one Quake only", "Quake", 0);
    QTest::mouseClick(view->FindDialog1->findButton(), Qt::LeftButton);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(selection(), "Quake");
    EXPECT_EQ(view->RichEdit1->textCursor().selectionStart(), 4);
    QTest::mouseClick(view->FindDialog1->findButton(), Qt::LeftButton);
    EXPECT_EQ(beeps, 1);
    // The search goes on behind the selected match, finds nothing more, and leaves the selection
    // as it was.
    EXPECT_EQ(selection(), "Quake");
}

TEST_F(ViewScreenTest, FindMovesFromMatchToMatchWithoutWrapping) {
    prepareFind("Quake a Quake b Quake", "Quake", 1);
    std::vector<int> starts;
    for (int i = 0; i < 3; ++i) {
        view->FindDialog1Find();
        starts.push_back(view->RichEdit1->textCursor().selectionStart());
    }
    // The words start at 0, 8 and 16. With the caret at 1 the first is already passed, so the
    // presses select 8, then 16; the third finds nothing, beeps and stays at 16.
    EXPECT_EQ(starts, (std::vector<int>{8, 16, 16}));
    EXPECT_EQ(beeps, 1);
}

TEST_F(ViewScreenTest, FindAcrossParagraphsOfARichDocument) {
    showDocument("help.rtf");
    QString text = view->RichEdit1->toPlainText();
    qsizetype expected = text.indexOf("Run Quake");
    // indexOf() gives -1 for a missing phrase, which stops the test here. The index can be
    // compared with a cursor position because a paragraph break counts as one character in both.
    ASSERT_GT(expected, 0);
    view->FindDialog1->setFindText("Run Quake");
    view->FindDialog1Find();
    EXPECT_EQ(view->RichEdit1->textCursor().selectionStart(), expected);
    EXPECT_EQ(selection(), "Run Quake");
}

TEST_F(ViewScreenTest, EmptyFindTextBeeps) {
    prepareFind("Quake", "", 0);
    view->FindDialog1Find();
    EXPECT_EQ(beeps, 1);
}

TEST_F(ViewScreenTest, DocumentsLongerThanTheOldLimitAreSearchedToTheEnd) {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += "line of the long document number " + QString::number(i) + "\n";
    text += "the last word is Shub";
    ASSERT_GT(text.size(), 65534);
    prepareFind(text, "Shub", 70000);
    view->FindDialog1Find();
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(view->RichEdit1->textCursor().selectionStart(), text.size() - 4);
}

} // namespace
