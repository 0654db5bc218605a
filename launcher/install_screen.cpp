/*
 * Turns clicks and drops on two lists of levels into calls of the core's install and uninstall.
 * The constructor builds the controls, then the catalogue fills the lists through InstallDetails.
 * After that each operation first makes sure of a Quake folder and then moves titles between the
 * lists one at a time. The rows themselves drive the loops, so a pass has to take a row out, clear
 * its selection or leave. An incomplete copy waits in incompleteCopy_ until the lists are right
 * again and is then thrown on.
 */
#include "launcher/install_screen.h"

#include "common/cp1252.h"
#include "launcher/application.h"
#include "launcher/core/settings.h"
#include "launcher/image_button.h"
#include "launcher/label.h"
#include "launcher/level_list.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"
#include "launcher/view_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <tuple>

#include <utility>

namespace launcher {

// The lists and the details panel as the catalogue fills them.
class InstallDetails : public core::CatalogueView {
  public:
    explicit InstallDetails(TfInstall& screen) : s_(screen) {}
    void clearList(core::LevelList list) override { s_.listOf(list)->clear(); }
    void addToList(core::LevelList list, const std::string& title) override {
        s_.listOf(list)->addTitle(title);
    }
    std::optional<std::string> selectFirst(core::LevelList list) override {
        LevelList* l = s_.listOf(list);
        if (l->count() == 0)
            return std::nullopt;
        // The current entry of a multiple-selection list is not selected by that.
        l->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        return l->titleAt(0);
    }
    void setDirectoryText(const std::string& text) override {
        s_.eLevelName->setText(common::fromCp1252(text));
    }
    void setAuthorLines(const std::vector<std::string>& lines) override { fill(s_.mAuthor, lines); }
    void setDescriptionLines(const std::vector<std::string>& lines) override { fill(s_.mDescription, lines); }
    void repaint() override { s_.update(); }

  private:
    static void fill(QPlainTextEdit* box, const std::vector<std::string>& lines) {
        QStringList decoded;
        for (const auto& line : lines)
            decoded << common::fromCp1252(line);
        // The lines are joined first so that one call replaces the old text; with no lines the box
        // becomes empty.
        box->setPlainText(decoded.join('\n'));
    }
    TfInstall& s_;
};

namespace {

// These three tables, the actions in buildControls, arrows and strips_ share one index from 0 to
// 3, so a change of order must be made in all of them. Index 3 is Image7, not Image4.
constexpr int kArrowIds[] = {1, 2, 3, 7};
const char* const kArrowStrips[] = {"images\\bright.bmp", "images\\b2right.bmp", "images\\bleft.bmp",
                                    "images\\b2left.bmp"};
const char* const kArrowHints[] = {"Install Selected Level(s)", "Install All Levels",
                                   "Uninstall Selected Level(s)", "Uninstall All Levels"};

QPlainTextEdit* makeMemo(QWidget* parent, QRect geometry, const QString& hint) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    memo->setToolTip(hint);
    memo->setFont(sansFont(11));
    return memo;
}

// The left half of an arrow strip redrawn from one of the strip's halves.
QPixmap arrowFace(const QPixmap& strip, bool pressed) {
    // The copy shares its pixels only until it is painted on, so the stored strip keeps both
    // halves for the next press. For a strip 54 pixels wide, the pressed face has columns 27 to 53
    // drawn over columns 0 to 26.
    QPixmap face = strip;
    const int half = strip.width() / 2;
    QPainter painter(&face);
    painter.drawPixmap(QRect(0, 0, half, strip.height()), strip,
                       QRect(pressed ? half : 0, 0, half, strip.height()));
    return face;
}

} // namespace

// The order matters: StatusFeedback is given the label and the bar that buildControls makes, and
// FormCreate needs both view_ and the buttons.
TfInstall::TfInstall(QWidget* parent) : Screen(parent) {
    setObjectName("fInstall");
    buildControls();
    feedback_ = std::make_unique<StatusFeedback>(this, lStatus, ProgressBar1);
    view_ = std::make_unique<InstallDetails>(*this);
    Application::guarded([this] { FormCreate(); });
}

TfInstall::~TfInstall() {
    catalogue_.freeLevels();
}

void TfInstall::buildControls() {
    setFont(sansFont(14));
    makeLabel(this, {32, 80, 100, 16}, "Available Levels", Qt::yellow, sansFont(13));
    makeLabel(this, {192, 80, 93, 16}, "Installed Levels", Qt::yellow, sansFont(13));
    lbAvailable = new LevelList(this);
    lbAvailable->setObjectName("lbAvailable");
    lbAvailable->setGeometry(32, 96, 113, 225);
    lbAvailable->setToolTip("Available Levels");
    lbInstalled = new LevelList(this);
    lbInstalled->setObjectName("lbInstalled");
    lbInstalled->setGeometry(184, 96, 113, 225);
    lbInstalled->setToolTip("Installed Levels");
    // Both lists share one handler, which is told the list that was clicked because it looks up
    // the title there.
    for (LevelList* list : {lbAvailable, lbInstalled}) {
        list->setFont(sansFont(11));
        connect(list, &LevelList::listClicked, this, [this, list] { lbAvailableClick(list); });
    }
    lbAvailable->setPartner(lbInstalled);
    lbInstalled->setPartner(lbAvailable);
    // A drop does the same as an arrow: on the installed list it installs the levels selected in
    // the available one, and the other way round it uninstalls.
    connect(lbInstalled, &LevelList::droppedFromPartner, this,
            [this] { Application::guarded([this] { Image1Click(); }); });
    connect(lbAvailable, &LevelList::droppedFromPartner, this,
            [this] { Application::guarded([this] { Image3Click(); }); });

    const std::function<void()> actions[] = {[this] { Image1Click(); }, [this] { Image2Click(); },
                                             [this] { Image3Click(); }, [this] { Image7Click(); }};
    for (size_t i = 0; i < arrows.size(); ++i) {
        // The arrows stand 40 pixels apart in the gap between the lists, at y 128, 168, 208 and
        // 248.
        auto* arrow = new ImageButton(this, {152, 128 + 40 * int(i), 27, 27}, kArrowHints[i]);
        arrow->setObjectName(QStringLiteral("Image%1").arg(kArrowIds[i]));
        // The strip is looked up at the press, not now: strips_ is still empty here and is loaded
        // later by FormCreate.
        arrow->onPress = [this, i] { arrows[i]->setPicture(arrowFace(strips_[i], true)); };
        arrow->onRelease = [this, i] { arrows[i]->setPicture(arrowFace(strips_[i], false)); };
        connect(arrow, &ImageButton::clicked, this, actions[i]);
        arrows[i] = arrow;
    }

    makeLabel(this, {320, 80, 93, 16}, "Author", Qt::yellow, sansFont(11));
    mAuthor = makeMemo(this, {320, 96, 281, 81}, "Author Information For Selected Level");
    makeLabel(this, {320, 192, 93, 16}, "Description", Qt::yellow, sansFont(11));
    mDescription = makeMemo(this, {320, 208, 289, 113}, "Description For Selected Level");
    makeLabel(this, {320, 336, 117, 16}, "Directory on CD-ROM", Qt::yellow, sansFont(11));
    eLevelName = new QLineEdit(this);
    eLevelName->setGeometry(320, 352, 161, 23);
    eLevelName->setReadOnly(true);
    eLevelName->setFont(sansFont(11));
    eLevelName->setToolTip("Directory On CD-ROM Where Selected Level Is Stored");

    std::tie(lStatus, ProgressBar1) = makeStatusControls(this, {40, 336});

    Image5 = new ImageButton(this, {158, 405, 134, 27}, "Display Help");
    Image6 = new ImageButton(this, {351, 405, 134, 27}, "Return To Main Menu");
    connect(Image5, &ImageButton::clicked, this, [this] {
        fMain->PlayCue("guncock.wav");
        // The main screen's buttons use the same fView for other documents, so the file is set
        // anew before every exec.
        fView->DocumentFile = "help.rtf";
        fView->exec();
    });
    connect(Image6, &ImageButton::clicked, this, [this] {
        fMain->PlayCue("guncock.wav");
        close();
    });
}

void TfInstall::FormCreate() {
    catalogue_.loadLevels("levels", core::SettingsStore::defaultFile(), *view_);
    background = loadPicture("images\\fview.bmp");
    loadFaces(*Image5, "images\\fbfhelp.bmp", "images\\fbnhelp.bmp");
    loadFaces(*Image6, "images\\fbfmain.bmp", "images\\fbnmain.bmp");
    for (size_t i = 0; i < strips_.size(); ++i)
        strips_[i] = loadPicture(kArrowStrips[i]).pixmap();
}

void TfInstall::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    Application::guarded([this] { FormShow(); });
}

// Runs at each show, unlike FormCreate: the buttons go back to their normal faces and the CD
// folder is asked for again, while the level lists stay as they are.
void TfInstall::FormShow() {
    Image5->showNormalFace();
    Image6->showNormalFace();
    catalogue_.setCdDir(core::currentCdDir());
    for (size_t i = 0; i < arrows.size(); ++i)
        arrows[i]->setPicture(strips_[i]);
}

LevelList* TfInstall::listOf(core::LevelList list) const {
    return list == core::LevelList::Available ? lbAvailable : lbInstalled;
}

// Serves both lists in spite of its name. A list without a current entry plays the cue and leaves
// the details as they were.
void TfInstall::lbAvailableClick(LevelList* list) {
    fMain->PlayCue("ric3.wav");
    if (QListWidgetItem* current = list->currentItem())
        catalogue_.showLevel(list->titleAt(list->row(current)), *view_);
}

// Made anew for each level, after obtainQuakeDir has stored the folder, so that the installer is
// given the folder just found.
core::InstallSetup TfInstall::setup() {
    return core::InstallSetup{catalogue_,
                              *view_,
                              *feedback_,
                              fMain->CurrentQuakeDir,
                              {core::SettingsStore::defaultFile(), core::defaultSearchRoots(), ""},
                              freeSpace};
}

// The result is kept in the main window, so later operations skip the search. When nothing is
// found it stays empty, the caller returns before touching a list, and the next operation searches
// again.
bool TfInstall::obtainQuakeDir() {
    if (fMain->CurrentQuakeDir.empty()) {
        auto s = setup();
        fMain->CurrentQuakeDir = core::searchForQuake(fMain->CurrentQuakeDir, s.search, *feedback_);
    }
    return !fMain->CurrentQuakeDir.empty();
}

// The title is added before the install starts. A refused install and an incomplete copy both take
// it out again and return false, but only the second leaves an exception for reportIncompleteCopy.
bool TfInstall::moveToInstalled(const std::string& title) {
    lbInstalled->addTitle(title);
    try {
        auto s = setup();
        if (core::install(s, title))
            return true;
    } catch (const core::IncompleteCopyError&) {
        // The level stays available like any failed install; the error is shown after that.
        incompleteCopy_ = std::current_exception();
    }
    // The row is looked up by title because addTitle's place for it is not kept. takeItem hands
    // the entry over to the caller, so it must be deleted here.
    if (auto added = lbInstalled->findTitle(title))
        delete lbInstalled->takeItem(*added);
    return false;
}

// Does nothing after an ordinary refusal. The pending exception is cleared before it is thrown on,
// so a later failure cannot report it a second time.
void TfInstall::reportIncompleteCopy() {
    if (auto pending = std::exchange(incompleteCopy_, nullptr))
        std::rethrow_exception(pending);
}

void TfInstall::Image1Click() {
    fMain->PlayCue("guncock.wav");
    if (!obtainQuakeDir())
        return;
    // The first selected row is asked for again on every pass because taking a row moves up those
    // below it: with rows 1 and 3 selected, the second level is at row 2 once the first is gone.
    while (auto row = lbAvailable->firstSelectedRow()) {
        if (moveToInstalled(lbAvailable->titleAt(*row))) {
            delete lbAvailable->takeItem(*row);
        } else {
            // Without this the same row would be found again for ever. It comes before the report,
            // which may throw and so end the loop with the remaining levels still selected; after
            // an ordinary refusal the loop goes on to the next one.
            lbAvailable->item(*row)->setSelected(false);
            reportIncompleteCopy();
        }
    }
}

void TfInstall::Image2Click() {
    fMain->PlayCue("guncock.wav");
    if (!obtainQuakeDir())
        return;
    while (lbAvailable->count() > 0) {
        // Row 0 is always the next level. One that fails stays there and would be tried without
        // end, so the first failure stops the whole run, with an exception if the copy was
        // incomplete.
        if (!moveToInstalled(lbAvailable->titleAt(0))) {
            reportIncompleteCopy();
            return;
        }
        delete lbAvailable->takeItem(0);
    }
}

void TfInstall::Image3Click() {
    fMain->PlayCue("guncock.wav");
    if (!obtainQuakeDir())
        return;
    while (auto row = lbInstalled->firstSelectedRow()) {
        const std::string title = lbInstalled->titleAt(*row);
        lbAvailable->addTitle(title);
        auto s = setup();
        // No result is looked at: unless this throws, the level counts as available again, and
        // taking its row below moves the loop on.
        core::uninstall(s, title);
        delete lbInstalled->takeItem(*row);
    }
}

void TfInstall::Image7Click() {
    if (!obtainQuakeDir())
        return;
    // As in Image2Click, the list shrinks from the top, so row 0 is a new level on each pass until
    // none is left.
    while (lbInstalled->count() > 0) {
        const std::string title = lbInstalled->titleAt(0);
        lbAvailable->addTitle(title);
        auto s = setup();
        core::uninstall(s, title);
        delete lbInstalled->takeItem(0);
    }
}

} // namespace launcher
