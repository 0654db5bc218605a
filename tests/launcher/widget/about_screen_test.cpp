#include "common/cp1252.h"
#include "common/text.h"
#include "launcher/about_screen.h"
#include "launcher/core/briefing.h"
#include "launcher/image_button.h"
#include "launcher/view_screen.h"
#include "tests/launcher/widget/reading_fixture.h"

#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace launcher;

namespace {

class AboutScreenTest : public readingtest::ReadingScreenTest {
  protected:
    void SetUp() override {
        ReadingScreenTest::SetUp();
        view = std::make_unique<TfView>();
        fView = view.get();
        about = std::make_unique<TfAbout>();
        fAbout = about.get();
    }
    void TearDown() override {
        about.reset();
        view.reset();
        ReadingScreenTest::TearDown();
    }

    void showAbout() {
        about->show();
        QCoreApplication::processEvents();
    }

    QStringList tips() const {
        QStringList lines;
        for (const std::string& line : common::splitLines(readingtest::readBytes("text/tips.txt")))
            lines << common::fromCp1252(line);
        return lines;
    }

    std::unique_ptr<TfView> view;
    std::unique_ptr<TfAbout> about;
};

TEST_F(AboutScreenTest, VersionAndBlocksAreTheSameAtEveryShowing) {
    EXPECT_EQ(about->lInfo->text(), "lInfo");
    EXPECT_EQ(about->lCredits->text(), "lCredits");
    for (int i = 0; i < 2; ++i) {
        showAbout();
        EXPECT_EQ(about->lVersion->text(), "version Demo 1.0");
        EXPECT_EQ(about->lInfo->text(), TfAbout::contactBlock());
        EXPECT_EQ(about->lCredits->text(), TfAbout::creditsBlock());
        about->close();
    }
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
}

TEST_F(AboutScreenTest, TheBlocks) {
    QStringList contact = TfAbout::contactBlock().split(u'\n');
    ASSERT_EQ(contact.size(), 10); // nine lines, each with its line end
    EXPECT_EQ(contact[0], "Corvantis");
    EXPECT_EQ(contact[4], "");
    EXPECT_TRUE(contact[5].startsWith("tech: "));
    EXPECT_TRUE(contact[6].startsWith("sales: "));
    EXPECT_TRUE(contact[7].startsWith("web: "));
    EXPECT_TRUE(contact[8].startsWith("email: "));
    QStringList credits = TfAbout::creditsBlock().split(u'\n');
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
    EXPECT_TRUE(lines.contains(about->lTip->text())) << about->lTip->text().toStdString();
    EXPECT_EQ(about->pos(), main->pos());
    QSet<QString> seen;
    for (int i = 0; i < 30; ++i) {
        QTest::mouseClick(about->lTip, Qt::LeftButton, {}, {20, 20});
        EXPECT_TRUE(lines.contains(about->lTip->text()));
        seen.insert(about->lTip->text());
    }
    EXPECT_GT(seen.size(), 1);
}

TEST_F(AboutScreenTest, OnlyTheTipHasAHint) {
    EXPECT_EQ(about->lTip->toolTip(), "Click For Another Tip");
    EXPECT_EQ(about->Image1->toolTip(), "");
    EXPECT_EQ(about->Image2->toolTip(), "");
}

TEST_F(AboutScreenTest, AMissingTipsFileSkipsTheRestOfTheShowing) {
    about->move(148, 63);
    replaceFile("text/tips.txt", std::nullopt);
    showAbout();
    EXPECT_EQ(testsupport::reports(), QStringList{"File not found."});
    EXPECT_EQ(about->lTip->text(), "lTip");
    EXPECT_EQ(about->lInfo->text(), "lInfo");
    EXPECT_EQ(about->lCredits->text(), "lCredits");
    EXPECT_EQ(about->pos(), QPoint(148, 63));
    QTest::mouseClick(about->lTip, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(testsupport::reports().size(), 2);
    EXPECT_EQ(about->lTip->text(), "lTip");
}

TEST_F(AboutScreenTest, HelpOpensTheViewerOverTheAboutScreen) {
    showAbout();
    view->DocumentFile = "text\\websites.txt";
    bool viewerOnTop = false;
    QString shown;
    QTimer::singleShot(50, [&] {
        viewerOnTop = QApplication::activeModalWidget() == view.get();
        shown = view->RichEdit1->toPlainText();
        view->close();
    });
    QTest::mouseClick(about->Image1, Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(viewerOnTop);
    EXPECT_EQ(view->DocumentFile, "help.rtf");
    EXPECT_TRUE(shown.startsWith("Grimvale Help"));
    EXPECT_TRUE(about->isVisible());
    QTest::mouseClick(about->Image2, Qt::LeftButton, {}, {10, 10});
    EXPECT_FALSE(about->isVisible());
}

} // namespace
