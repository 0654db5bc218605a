/*
 * Shows the version, contact block, credits and a changing tip in labels that are built once with
 * placeholder texts. Creation loads the pictures and completes the version, while each showing
 * seeds the random numbers, draws a tip and sets the two text blocks. A click on the tip reaches
 * nextTip through the event filter and draws the next number without seeding again. The tips are
 * read from the context's medium as CP1252 text.
 */
#include "launcher/screens/about_screen.h"

#include "common/cp1252.h"
#include "launcher/core/documents/tips.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/footer_buttons.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/label.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/viewer_screen.h"

#include <QLabel>
#include <QMouseEvent>

namespace launcher::screens {

namespace {

// The maker's details; the addresses and numbers are reserved for fiction.
constexpr const char* kContact[] = {
    "Corvantis",
    "1180 Harrowgate Road, Suite 4",
    "Port Ellery, Ontario  K0L 9Z0",
    "Canada",
    "",
    "tech: (555) 014-2260  Mon-Fri 9am-5pm EST",
    "sales: (555) 014-2200",
    "web: www.corvantis.example",
    "email: support@corvantis.example",
};

// The leading spaces indent a name under its role, and the empty entries become blank lines.
constexpr const char* kCredits[] = {
    "Producer",
    "    Maren Holloway",
    "Project Manager",
    "    Tobias Wren",
    "Lead Programmer",
    "    Ilse Marchetti",
    "Level Researchers and Developers",
    "    Tobias Wren",
    "    Dario Pell",
    "    Noor Castellan",
    "",
    "",
    "This program and levels are in no way",
    "associated with id Software other",
    "than that the levels require id's",
    "Quake game (registered version) in",
    "order to run.",
};

} // namespace

// Each line ends with a line break, but the credits' last line has none.
QString AboutScreen::contactBlock() {
    QString text;
    for (const char* line : kContact)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

QString AboutScreen::creditsBlock() {
    QStringList lines;
    for (const char* line : kCredits)
        lines << QString::fromUtf8(line);
    // join puts breaks only between the lines: the 17 entries give 16 breaks.
    return lines.join(u'\n');
}

AboutScreen::AboutScreen(LauncherContext& context, QWidget* parent) : Screen(context, parent) {
    setObjectName("aboutScreen");
    setWindowTitle("fAbout");
    setFont(sansFont(14));
    move(148, 63);

    version_ = makeLabel(this, {36, 83, 0, 0}, "version ", Qt::yellow, sansFont(11));
    version_->setObjectName("version");
    version_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Replaces the zero width and height given above with the size of the text; onCreate repeats
    // it once the text has grown.
    version_->adjustSize();
    credits_ = makeLabel(this, {48, 104, 265, 281}, "lCredits", Qt::cyan, sansFont(13));
    credits_->setObjectName("credits");
    credits_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contact_ = makeLabel(this, {336, 12, 273, 173}, "lInfo", Qt::cyan, sansFont(13));
    contact_->setObjectName("contact");
    contact_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeLabel(this, {342, 190, 0, 0}, "Quake Tip of the Day", Qt::red, sansFont(13))->adjustSize();
    tip_ = makeLabel(this, {344, 211, 262, 158}, "lTip", Qt::white, sansFont(13));
    tip_->setObjectName("tip");
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip_->setToolTip("Click For Another Tip");
    // A QLabel has no signal for a click, so its mouse events are watched in eventFilter.
    tip_->installEventFilter(this);
    makeLabel(this, {242, 464, 199, 17}, QString::fromUtf8("\u00A9 Corvantis, all rights reserved"),
              Qt::yellow, sansFont(13));

    auto footer = makeFooterButtons(this, "Return To Previous Screen",
                                    afterGunCock([this] { openDocument("help.rtf"); }),
                                    afterGunCock([this] { close(); }));
    helpButton_ = footer.help;
    backButton_ = footer.back;
    // Of this screen's hints only the tip's is shown.
    helpButton_->setToolTip(QString());
    backButton_->setToolTip(QString());
    setTabOrder(helpButton_, backButton_);

    // Comes last because onCreate uses the version label and both buttons.
    guarded([this] { onCreate(); });
}

void AboutScreen::onCreate() {
    loadViewerPictures(context(), background, *backButton_, *helpButton_);
    // Once per run: the screen lives as long as the program.
    version_->setText(version_->text() + QString::fromStdString(context().versionText));
    version_->adjustSize();
}

void AboutScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    guarded([this] { onShow(); });
}

void AboutScreen::onShow() {
    // Must come before nextTip, which draws the first number of the new sequence.
    core::documents::randomizeFromClock();
    nextTip();
    contact_->setText(contactBlock());
    credits_->setText(creditsBlock());
    helpButton_->showNormalFace();
    backButton_->showNormalFace();
    // This class answers false to placedAtMain(), so it asks for the placing itself, after its
    // texts are set.
    placeAtMain();
}

void AboutScreen::nextTip() {
    // One fraction is drawn for each tip. The medium is dereferenced below, so the context must
    // hold one by the first showing.
    const double r = core::documents::randomFraction();
    tip_->setText(common::fromCp1252(core::documents::chooseTip(r, *context().medium)));
}

bool AboutScreen::eventFilter(QObject* watched, QEvent* event) {
    // Taking the press makes the label receive the release, which is the click.
    if (watched == tip_ && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == tip_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the label counts, so dragging off the tip before letting go
        // cancels the click. Both the rectangle and the position are in the label's own
        // coordinates.
        if (mouse->button() == Qt::LeftButton && tip_->rect().contains(mouse->position().toPoint()))
            guarded([this] { nextTip(); });
        // The release is consumed even when it changed no tip, so neither the label nor its parent
        // handles it.
        return true;
    }
    // Everything else goes to the base class, including the label's other events, such as its
    // painting and tooltip.
    return Screen::eventFilter(watched, event);
}

} // namespace launcher::screens
