/*
 * Runs the scrolling briefing over texts written for each test and measures it by step counts and
 * by pixels. Showing the screen reads the text, takes the first step and starts a timer; the tests
 * then call the step themselves, so the results do not hang on the timer's pace. What is drawn is
 * found by comparing the frame with the same cutout of the background picture. The expected
 * lengths follow one pattern: seven lines are added to those of the text, and each line takes 21
 * steps.
 */
#include "launcher/core/documents/briefing.h"
#include "launcher/screens/briefing_screen.h"
#include "tests/launcher/widget/reading_fixture.h"

#include <QTest>

using namespace launcher::screens;
namespace briefing = launcher::core::documents::briefing;

namespace {

class BriefingScreenTest : public readingtest::ReadingScreenTest {
  protected:
    void SetUp() override {
        ReadingScreenTest::SetUp();
        brief = std::make_unique<BriefingScreen>(context);
        // The background as it looks with no text on it, cut to the box and in the same pixel
        // format textRows converts the frame to, so that equal pixels compare equal.
        under = context.loadPicture("images\\fbrief.bmp")
                    .pixmap()
                    .toImage()
                    .copy(briefing::BoxLeft, briefing::BoxTop, briefing::BoxWidth, briefing::BoxHeight)
                    .convertToFormat(QImage::Format_RGB32);
    }
    void TearDown() override {
        brief.reset();
        ReadingScreenTest::TearDown();
    }

    // Passing nullopt leaves the screen without its file. The text must be in place before show(),
    // which reads it; the events are then processed so that the showing is complete on return.
    void showWith(std::optional<std::string> text) {
        replaceFile("text/dethmath.txt", std::move(text));
        brief->show();
        QCoreApplication::processEvents();
    }

    // Steps by hand until the screen closes; the show handler's own step counts.
    int stepsUntilClosed(int limit) {
        // Starting from the current offset makes the result a total since the showing, however
        // many steps a test took before. The limit ends the loop if the screen never closes.
        int steps = brief->scrollOffset();
        while (brief->isVisible() && steps < limit) {
            brief->step();
            ++steps;
        }
        return steps;
    }

    // The first and last row of the frame that differ from the picture under the box.
    std::pair<int, int> textRows() const {
        // Both rows are -1 when nothing is drawn. One differing pixel is enough for a row, so the
        // scan leaves it at once.
        const QImage frame = brief->frame().convertToFormat(QImage::Format_RGB32);
        int first = -1, last = -1;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) != under.pixel(x, y)) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }

    std::unique_ptr<BriefingScreen> brief;
    QImage under;
};

TEST_F(BriefingScreenTest, EmptyTextClosesAfter147Steps) {
    showWith("");
    EXPECT_EQ(brief->lineCount(), 7u);
    EXPECT_EQ(brief->scrollOffset(), 1);
    EXPECT_TRUE(brief->stepTimer().isActive());
    EXPECT_EQ(textRows().first, -1); // only the picture
    // 7 lines of 21 steps: one taken by the showing and 146 here.
    EXPECT_EQ(stepsUntilClosed(1000), 147);
    EXPECT_FALSE(brief->isVisible());
    EXPECT_FALSE(brief->stepTimer().isActive());
    EXPECT_EQ(brief->lineCount(), 0u);
}

TEST_F(BriefingScreenTest, OneLineRisesFromTheBottomAndClosesAfter168Steps) {
    showWith("THE VALLEY IS SILENT\r\n");
    EXPECT_EQ(brief->lineCount(), 8u);
    auto [first, last] = textRows();
    // The top of the letters may lie a few rows below the top of their line, so a small range is
    // accepted; the last row must still fit within a single line's pitch.
    EXPECT_GE(first, 146);
    EXPECT_LE(first, 150);
    EXPECT_LT(last, 146 + briefing::LinePitch);
    // One step moves the text by one row. These 21 bring the offset from 1 to 22, and the 146
    // steps left give the total of 168, which is 8 lines of 21.
    for (int i = 0; i < 21; ++i)
        brief->step();
    EXPECT_EQ(textRows().first, first - 21);
    EXPECT_EQ(stepsUntilClosed(1000), 168);
    EXPECT_FALSE(brief->isVisible());
}

TEST_F(BriefingScreenTest, ShowsAtTheMainScreensPlace) {
    showWith("a");
    EXPECT_EQ(brief->pos(), main->pos());
    EXPECT_TRUE(testsupport::reports().isEmpty());
}

TEST_F(BriefingScreenTest, OnlyCharacterKeysClose) {
    showWith("a\r\nb\r\n");
    // Keys that produce no text; space and Q below do, and those close the screen.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_F1, Qt::Key_Shift}) {
        QTest::keyClick(brief.get(), key);
        EXPECT_TRUE(brief->isVisible()) << key;
    }
    QTest::keyClick(brief.get(), Qt::Key_Space);
    EXPECT_FALSE(brief->isVisible());
    showWith("a");
    QTest::keyClick(brief.get(), Qt::Key_Q);
    EXPECT_FALSE(brief->isVisible());
}

TEST_F(BriefingScreenTest, OnlyALeftClickCloses) {
    showWith("a");
    QTest::mouseClick(brief.get(), Qt::RightButton, {}, {100, 100});
    EXPECT_TRUE(brief->isVisible());
    QTest::mouseClick(brief.get(), Qt::LeftButton, {}, {100, 300}); // inside the box
    EXPECT_FALSE(brief->isVisible());
    showWith("a");
    QTest::mouseClick(brief.get(), Qt::LeftButton, {}, {600, 40});
    EXPECT_FALSE(brief->isVisible());
}

TEST_F(BriefingScreenTest, EachShowingStartsAgainWithTheFileReadAnew) {
    showWith("one\r\n");
    // Fifty steps are well short of the 168 this text needs, so the screen is closed midway, and a
    // leftover offset or old lines would show in the next showing. Three lines and the seven added
    // make 10.
    for (int i = 0; i < 50; ++i)
        brief->step();
    brief->close();
    showWith("one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(brief->scrollOffset(), 1);
    EXPECT_EQ(brief->lineCount(), 10u);
}

TEST_F(BriefingScreenTest, AMissingTextIsReportedAndNothingScrolls) {
    // A place of its own, so that the check below can tell that the failed showing did not move
    // the screen. It stays open with no frame and no timer, and a character key must still close
    // it.
    brief->move(132, 47);
    showWith(std::nullopt);
    EXPECT_EQ(testsupport::reports(), QStringList{"Cannot open file text\\dethmath.txt."});
    EXPECT_FALSE(brief->stepTimer().isActive());
    EXPECT_TRUE(brief->frame().isNull());
    EXPECT_EQ(brief->pos(), QPoint(132, 47));
    EXPECT_TRUE(brief->isVisible());
    QTest::keyClick(brief.get(), Qt::Key_A);
    EXPECT_FALSE(brief->isVisible());
}

} // namespace
