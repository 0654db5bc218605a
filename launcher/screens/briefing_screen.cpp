/*
 * Scrolls the briefing by composing a whole frame at each timer step, which a child widget then
 * copies to the window. A showing reads the text again, resets the offset and takes the first step
 * at once; hiding drops the lines and stops the timer. Frames are drawn in composing_ and then
 * assigned to shownFrame_, the image that the box paints. The offset and the number of lines
 * decide which rows are drawn and when the screen closes.
 */
#include "launcher/screens/briefing_screen.h"

#include "launcher/screens/launcher_context.h"

#include "common/cp1252.h"
#include "launcher/core/documents/briefing.h"
#include "launcher/core/documents/document.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace launcher::screens {

namespace briefing = core::documents::briefing;

namespace {

const char* const kBriefingFile = "text\\dethmath.txt";

// The box shows the frame the last step composed, copied in one piece.
class BriefBox : public QWidget {
  public:
    BriefBox(QWidget* parent, const QImage& frame) : QWidget(parent), frame_(frame) {
        // Lets a click on the box reach the screen, whose mouseReleaseEvent closes it.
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
    // A reference to the screen's shownFrame_, so an update() is enough to show a newly assigned
    // frame.
    const QImage& frame_;
};

} // namespace

BriefingScreen::BriefingScreen(LauncherContext& context, QWidget* parent) : Screen(context, parent) {
    setObjectName("briefingScreen");
    setWindowTitle("fBrief");
    setFont(sansFont(14));
    move(132, 47);
    box_ = new BriefBox(this, shownFrame_);
    box_->setObjectName("box");
    box_->setGeometry(briefing::BoxLeft, briefing::BoxTop, briefing::BoxWidth, briefing::BoxHeight);
    stepTimer_.setInterval(briefing::StepMilliseconds);
    connectGuarded(&stepTimer_, &QTimer::timeout, this, [this] { step(); });
    guarded([this] { onCreate(); });
}

void BriefingScreen::onCreate() {
    background = loadPicture("images\\fbrief.bmp");
    composing_ = QImage(briefing::BoxWidth, briefing::BoxHeight, QImage::Format_RGB32);
    composing_.fill(Qt::black);
}

void BriefingScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    guarded([this] { onShow(); });
}

void BriefingScreen::onShow() {
    lines_.clear();
    // Empties the box first, so that no frame of the last showing remains if reading the text
    // fails.
    shownFrame_ = QImage();
    box_->update();
    const std::string text = core::documents::readDataFile(*context().medium, kBriefingFile);
    lines_ = briefing::scrollLines(text);
    scrollOffset_ = 0;
    step();
    stepTimer_.start();
    placeAtMain();
}

void BriefingScreen::hideEvent(QHideEvent* event) {
    lines_.clear();
    stepTimer_.stop();
    Screen::hideEvent(event);
}

void BriefingScreen::step() {
    // Stopped while the frame is composed and restarted afterwards, so a full interval follows
    // even a slow step.
    stepTimer_.stop();
    ++scrollOffset_;
    {
        // The block ends the painter before composing_ is assigned to the shown frame.
        composing_.fill(Qt::black);
        QPainter painter(&composing_);
        // Copies the part of the background that lies behind the box, so the picture seems to
        // continue through it.
        painter.drawPixmap(
            QPoint(0, 0), background.pixmap(),
            QRect(briefing::BoxLeft, briefing::BoxTop, briefing::BoxWidth, briefing::BoxHeight));
        // Arial, 12 points, bold, red, drawn over the picture.
        const QFont font = sansFont(16, true);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.setBackgroundMode(Qt::TransparentMode);
        const int ascent = QFontMetrics(font).ascent();
        for (const briefing::Row& row : briefing::visibleRows(scrollOffset_, lines_.size()))
            painter.drawText(0, row.y + ascent, common::fromCp1252(lines_[row.line]));
    }
    // The two images share their pixels until the next fill, which gives composing_ its own copy
    // and leaves the shown frame intact.
    shownFrame_ = composing_;
    box_->update();
    const bool runOut = briefing::runOut(scrollOffset_, lines_.size());
    // Restarted before close(), whose hideEvent stops the timer again; in the other order it would
    // go on ticking behind a hidden screen.
    stepTimer_.start();
    if (runOut)
        close();
}

void BriefingScreen::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
}

void BriefingScreen::keyPressEvent(QKeyEvent* event) {
    if (producesCharacter(*event))
        close();
}

} // namespace launcher::screens
