/*
 * Fills and runs a screen with version, credits, contact details and a random tip. The constructor
 * builds the widgets and then calls FormCreate(), which loads the pictures and completes the
 * version line; FormShow() renews the texts, the tip and the button faces at each show. A click on
 * the tip arrives through the event filter, as a plain label has no click signal. fMain and fView
 * are checked before use, and what needs them is skipped when they are null.
 */
#include "launcher/about_screen.h"

#include "common/cp1252.h"
#include "launcher/application.h"
#include "launcher/core/tips.h"
#include "launcher/image_button.h"
#include "launcher/label.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"
#include "launcher/view_screen.h"

#include <QLabel>
#include <QMouseEvent>

namespace launcher {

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
QString TfAbout::contactBlock() {
    QString text;
    for (const char* line : kContact)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

QString TfAbout::creditsBlock() {
    QStringList lines;
    for (const char* line : kCredits)
        lines << QString::fromUtf8(line);
    return lines.join(u'\n');
}

TfAbout::TfAbout(QWidget* parent) : Screen(parent) {
    setObjectName("fAbout");
    setWindowTitle("fAbout");
    setFont(sansFont(14));
    move(148, 63);

    lVersion = makeLabel(this, {36, 83, 0, 0}, "version ", Qt::yellow, sansFont(11));
    lVersion->setObjectName("lVersion");
    lVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label is created with zero width and height and gets its size from its text.
    lVersion->adjustSize();
    // The rectangle and style last, but FormShow() sets the text anew.
    lCredits = makeLabel(this, {48, 104, 265, 281}, "lCredits", Qt::cyan, sansFont(13));
    lCredits->setObjectName("lCredits");
    lCredits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lInfo = makeLabel(this, {336, 12, 273, 173}, "lInfo", Qt::cyan, sansFont(13));
    lInfo->setObjectName("lInfo");
    lInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = makeLabel(this, {342, 190, 0, 0}, "Quake Tip of the Day", Qt::red, sansFont(13));
    Label2->adjustSize();
    lTip = makeLabel(this, {344, 211, 262, 158}, "lTip", Qt::white, sansFont(13));
    lTip->setObjectName("lTip");
    lTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lTip->setToolTip("Click For Another Tip");
    lTip->installEventFilter(this);
    Label4 = makeLabel(this, {242, 464, 199, 17}, QString::fromUtf8("\u00A9 Corvantis, all rights reserved"),
                       Qt::yellow, sansFont(13));

    Image1 = new ImageButton(this, {158, 405, 134, 27}, "Display Help");
    Image1->setObjectName("Image1");
    Image2 = new ImageButton(this, {351, 405, 134, 27}, "Return To Previous Screen");
    Image2->setObjectName("Image2");
    // Of this screen's hints only the tip's is shown.
    Image1->setToolTip(QString());
    Image2->setToolTip(QString());
    setTabOrder(Image1, Image2);
    connect(Image1, &ImageButton::clicked, this, [this] { Application::guarded([this] { Image1Click(); }); });
    connect(Image2, &ImageButton::clicked, this, [this] { Application::guarded([this] { Image2Click(); }); });

    // Comes last, because FormCreate() uses the version label and both buttons made above.
    Application::guarded([this] { FormCreate(); });
}

void TfAbout::FormCreate() {
    // Image2 comes before Image1 in this call, the reverse of their order on the screen.
    loadViewPictures(background, *Image2, *Image1);
    // Once per run: the screen lives as long as the program.
    if (fMain)
        lVersion->setText(lVersion->text() + QString::fromStdString(fMain->VersionText));
    // The longer text needs a new size, or it would be cut off.
    lVersion->adjustSize();
}

void TfAbout::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    Application::guarded([this] { FormShow(); });
}

void TfAbout::FormShow() {
    // Has to come before lTipClick() draws its number, so that the clock decides the tip.
    core::RandomizeFromClock();
    lTipClick();
    lInfo->setText(contactBlock());
    lCredits->setText(creditsBlock());
    Image1->showNormalFace();
    Image2->showNormalFace();
    placeAtMain();
}

// Serves both FormShow() and the click on the label; each call draws a new number.
void TfAbout::lTipClick() {
    const double r = core::RandomFraction();
    lTip->setText(common::fromCp1252(core::ChooseTip(r)));
}

void TfAbout::Image1Click() {
    if (fMain)
        fMain->PlayCue("guncock.wav");
    // Without a view the click ends here, after the sound.
    if (!fView)
        return;
    // The document has to be named before exec() runs the view.
    fView->DocumentFile = "help.rtf";
    fView->exec();
}

void TfAbout::Image2Click() {
    if (fMain)
        fMain->PlayCue("guncock.wav");
    // Closing leaves the object in place for the next show, when FormShow() runs again.
    close();
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    // Taking the press makes the label receive the release, which is the click.
    if (watched == lTip && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == lTip && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A left release inside the label counts as the click: on the 262 by 158 label one at 300,
        // 20 gives no new tip, so dragging off cancels it.
        if (mouse->button() == Qt::LeftButton && lTip->rect().contains(mouse->position().toPoint()))
            Application::guarded([this] { lTipClick(); });
        // Releases that give no tip are consumed too, like the presses before them.
        return true;
    }
    return Screen::eventFilter(watched, event);
}

} // namespace launcher
