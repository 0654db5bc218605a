/*
 * Drives the about screen through its labels, buttons and tip, with real files read through the
 * fixture's context. A viewer stands beside it as the context's document opener, so a click on
 * help travels from the about screen through the context into that viewer. Showing the screen is
 * what fills it: until then the labels hold placeholder texts, and the tests use these to tell
 * whether a showing ran to its end. Errors are read back from the shared list of reports.
 */
#include "common/cp1252.h"
#include "common/text.h"
#include "launcher/core/documents/briefing.h"
#include "launcher/screens/about_screen.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/viewer_screen.h"
#include "tests/launcher/widget/reading_fixture.h"

#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace launcher;
using namespace launcher::screens;

namespace {

class AboutScreenTest : public readingtest::ReadingScreenTest {
  protected:
    // The base class goes first because both screens are built on its context. The opener looks
    // `view` up at the time of the call, so it follows whatever viewer the member holds then.
    void SetUp() override {
        ReadingScreenTest::SetUp();
        view = std::make_unique<ViewerScreen>(context);
        context.setDocumentOpener([this](const std::string& name) { view->open(name); });
        about = std::make_unique<AboutScreen>(context);
    }
    // Reverse order of SetUp: the opener still held by the context would call through an empty
    // pointer once `view` is reset, so the screen goes before it, and both go before the base
    // takes its turn.
    void TearDown() override {
        about.reset();
        view.reset();
        ReadingScreenTest::TearDown();
    }

    void showAbout() {
        about->show();
        QCoreApplication::processEvents();
    }

    // The tips as the label should show them: split by the same helper the program has and
    // converted from code page 1252, so that they compare equal to a label's text.
    QStringList tips() const {
        QStringList lines;
        for (const std::string& line : common::splitLines(readingtest::readBytes("text/tips.txt")))
            lines << common::fromCp1252(line);
        return lines;
    }

    std::unique_ptr<ViewerScreen> view;
    std::unique_ptr<AboutScreen> about;
};

TEST_F(AboutScreenTest, VersionAndBlocksAreTheSameAtEveryShowing) {
    EXPECT_EQ(about->contactLabel()->text(), "lInfo");
    EXPECT_EQ(about->creditsLabel()->text(), "lCredits");
    // The second round would catch blocks that are appended to, or not set again, when the screen
    // is reopened.
    for (int i = 0; i < 2; ++i) {
        showAbout();
        EXPECT_EQ(about->versionLabel()->text(), "version Demo 1.0");
        EXPECT_EQ(about->contactLabel()->text(), AboutScreen::contactBlock());
        EXPECT_EQ(about->creditsLabel()->text(), AboutScreen::creditsBlock());
        about->close();
    }
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
}

TEST_F(AboutScreenTest, TheBlocks) {
    QStringList contact = AboutScreen::contactBlock().split(u'\n');
    ASSERT_EQ(contact.size(), 10); // nine lines, each with its line end
    EXPECT_EQ(contact[0], "Corvantis");
    EXPECT_EQ(contact[4], "");
    EXPECT_TRUE(contact[5].startsWith("tech: "));
    EXPECT_TRUE(contact[6].startsWith("sales: "));
    EXPECT_TRUE(contact[7].startsWith("web: "));
    EXPECT_TRUE(contact[8].startsWith("email: "));
    QStringList credits = AboutScreen::creditsBlock().split(u'\n');
    // Unlike the contact block, the last credit line has no line end, so the split leaves no empty
    // piece after it.
    ASSERT_EQ(credits.size(), 17);
    EXPECT_EQ(credits[0], "Producer");
    EXPECT_EQ(credits[7], credits[3]);
    for (int i : {1, 3, 5, 7, 8, 9})
        EXPECT_TRUE(credits[i].startsWith("    ") && credits[i].size() > 4) << i;
    EXPECT_EQ(credits[12], "This program and levels are in no way");
    EXPECT_EQ(credits[13], "associated with id Software other");
    EXPECT_EQ(credits[14], "than that the levels require id's");
    EXPECT_EQ(credits[15], "Quake game (registered version) in");
    EXPECT_EQ(credits[16], "order to run.");
}

TEST_F(AboutScreenTest, ShowsATipAndClickingShowsAnother) {
    showAbout();
    const QStringList lines = tips();
    EXPECT_TRUE(lines.contains(about->tipLabel()->text())) << about->tipLabel()->text().toStdString();
    EXPECT_EQ(about->pos(), main->pos());
    // A click may pick the tip already shown, so thirty clicks need only bring up two different
    // texts.
    QSet<QString> seen;
    for (int i = 0; i < 30; ++i) {
        QTest::mouseClick(about->tipLabel(), Qt::LeftButton, {}, {20, 20});
        EXPECT_TRUE(lines.contains(about->tipLabel()->text()));
        seen.insert(about->tipLabel()->text());
    }
    EXPECT_GT(seen.size(), 1);
}

TEST_F(AboutScreenTest, OnlyTheTipHasAHint) {
    EXPECT_EQ(about->tipLabel()->toolTip(), "Click For Another Tip");
    EXPECT_EQ(about->helpButton()->toolTip(), "");
    EXPECT_EQ(about->backButton()->toolTip(), "");
}

// The position is set by hand first: if the showing is cut off at the tips, the screen stays at
// 148, 63 instead of moving to the main screen's place, and the labels keep their placeholders.
// Each click on the tip tries the file again, hence the second report.
TEST_F(AboutScreenTest, AMissingTipsFileSkipsTheRestOfTheShowing) {
    about->move(148, 63);
    replaceFile("text/tips.txt", std::nullopt);
    showAbout();
    EXPECT_EQ(testsupport::reports(), QStringList{"File not found."});
    EXPECT_EQ(about->tipLabel()->text(), "lTip");
    EXPECT_EQ(about->contactLabel()->text(), "lInfo");
    EXPECT_EQ(about->creditsLabel()->text(), "lCredits");
    EXPECT_EQ(about->pos(), QPoint(148, 63));
    QTest::mouseClick(about->tipLabel(), Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(testsupport::reports().size(), 2);
    EXPECT_EQ(about->tipLabel()->text(), "lTip");
}

TEST_F(AboutScreenTest, HelpOpensTheViewerOverTheAboutScreen) {
    showAbout();
    // Another document is set beforehand, so finding help.rtf afterwards proves that the click
    // chose it.
    view->setDocumentFile("text\\websites.txt");
    bool viewerOnTop = false;
    QString shown;
    // The click does not return while the viewer is open as a modal window, so the checks run from
    // a timer inside its event loop. Closing the viewer there is what lets the test go on; the
    // results are kept in locals and judged after the click.
    QTimer::singleShot(50, [&] {
        viewerOnTop = QApplication::activeModalWidget() == view.get();
        shown = view->text()->toPlainText();
        view->close();
    });
    QTest::mouseClick(about->helpButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(viewerOnTop);
    EXPECT_EQ(view->documentFile(), "help.rtf");
    EXPECT_TRUE(shown.startsWith("Grimvale Help"));
    EXPECT_TRUE(about->isVisible());
    QTest::mouseClick(about->backButton(), Qt::LeftButton, {}, {10, 10});
    EXPECT_FALSE(about->isVisible());
}

} // namespace
