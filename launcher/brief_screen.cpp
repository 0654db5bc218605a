/*
 * Scrolls a text file over a cut-out of the background picture, one composed frame per timer tick.
 * Showing the screen reads the file and makes the first step at once; each step draws into
 * BriefFrame, hands the result to shownFrame_ and asks the box to repaint. Hiding the screen stops
 * the timer and drops the lines, so every showing starts afresh.
 */
#include "launcher/brief_screen.h"

#include "common/cdpath.h"
#include "common/cp1252.h"
#include "launcher/application.h"
#include "launcher/core/briefing.h"
#include "launcher/core/document.h"
#include "launcher/label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace launcher {

namespace briefing = core::briefing;

namespace {

const char* const kBriefingFile = "text\\dethmath.txt";

// The box shows the frame the last step composed, copied in one piece.
class BriefBox : public QWidget {
  public:
    BriefBox(QWidget* parent, const QImage& frame) : QWidget(parent), frame_(frame) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (frame_.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, frame_);
    }

  private:
    // Refers to the screen's shownFrame_ and is no copy: assigning a new frame there and calling
    // update() is all it takes to show it.
    const QImage& frame_;
};

} // namespace

TfBrief::TfBrief(QWidget* parent) : Screen(parent) {
    setObjectName("fBrief");
    setWindowTitle("fBrief");
    setFont(sansFont(14));
    move(132, 47);
    PaintBox1 = new BriefBox(this, shownFrame_);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setGeometry(briefing::BoxLeft, briefing::BoxTop, briefing::BoxWidth, briefing::BoxHeight);
    Timer1.setInterval(briefing::StepMilliseconds);
    connect(&Timer1, &QTimer::timeout, this, [this] { Application::guarded([this] { Timer1Timer(); }); });
    Application::guarded([this] { FormCreate(); });
}

void TfBrief::FormCreate() {
    background = loadPicture("images\\fbrief.bmp");
    BriefFrame = QImage(briefing::BoxWidth, briefing::BoxHeight, QImage::Format_RGB32);
    BriefFrame.fill(Qt::black);
}

void TfBrief::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    Application::guarded([this] { FormShow(); });
}

void TfBrief::FormShow() {
    BriefLines.clear();
    // Lines and frame are emptied before the file is read. Should reading throw, the box stays
    // blank and the timer is not started.
    shownFrame_ = QImage();
    PaintBox1->update();
    const std::string text = core::readDataFile(common::resolveCdPath(kBriefingFile), kBriefingFile);
    BriefLines = briefing::scrollLines(text);
    ScrollOffset = 0;
    Timer1Timer();
    Timer1.start();
    placeAtMain();
}

void TfBrief::hideEvent(QHideEvent* event) {
    BriefLines.clear();
    Timer1.stop();
    Screen::hideEvent(event);
}

void TfBrief::Timer1Timer() {
    // Stopped for the length of the step, so the interval counts from the end of one step to the
    // next. A step that throws leaves it stopped, and the error is not reported again at each
    // tick.
    Timer1.stop();
    ++ScrollOffset;
    {
        BriefFrame.fill(Qt::black);
        // Ends with this block, before BriefFrame is shared with shownFrame_.
        QPainter painter(&BriefFrame);
        painter.drawPixmap(
            QPoint(0, 0), background.pixmap(),
            QRect(briefing::BoxLeft, briefing::BoxTop, briefing::BoxWidth, briefing::BoxHeight));
        // Arial, 12 points, bold, red, drawn over the picture.
        const QFont font = sansFont(16, true);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.setBackgroundMode(Qt::TransparentMode);
        // drawText() takes the baseline, while row.y is the top of the line.
        const int ascent = QFontMetrics(font).ascent();
        for (const briefing::Row& row : briefing::visibleRows(ScrollOffset, BriefLines.size()))
            painter.drawText(0, row.y + ascent, common::fromCp1252(BriefLines[row.line]));
    }
    // The two images share pixels until one is written. The next step's fill() detaches
    // BriefFrame, so the frame on show stays whole.
    shownFrame_ = BriefFrame;
    PaintBox1->update();
    const bool runOut = briefing::runOut(ScrollOffset, BriefLines.size());
    // Restarted before close(), so that the stop in hideEvent() comes last.
    Timer1.start();
    if (runOut)
        close();
}

void TfBrief::mouseReleaseEvent(QMouseEvent* event) {
    // A button let go outside the screen does not close it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
}

void TfBrief::keyPressEvent(QKeyEvent* event) {
    if (producesCharacter(*event))
        close();
}

} // namespace launcher
