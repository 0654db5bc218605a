/*
 * Ties two list boxes to the catalogue and the installer. The catalogue writes into the screen
 * through InstallDetails, while arrows and drops end in the same four operations. Each of these
 * makes sure of a Quake folder, then moves one title at a time, entering it in the target list
 * before the installer runs and taking one of the two entries out by the result. The constructor
 * builds the controls and loads levels and pictures; each show compares the lists with the store
 * again.
 */
#include "launcher/screens/install_screen.h"

#include "common/cp1252.h"
#include "launcher/core/settings/settings.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/footer_buttons.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/label.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>
#include <tuple>
#include <utility>

namespace launcher::screens {

// The lists and the details panel as the catalogue fills them.
class InstallDetails : public core::catalogue::CatalogueView {
  public:
    explicit InstallDetails(InstallScreen& screen) : s_(screen) {}
    void clearList(core::catalogue::ListSide side) override { s_.listOf(side)->clear(); }
    void addToList(core::catalogue::ListSide side, const std::string& title) override {
        s_.listOf(side)->addTitle(title);
    }
    // Gives the title of the entry made current, or nullopt for an empty list, which has no row 0
    // to read.
    std::optional<std::string> selectFirst(core::catalogue::ListSide side) override {
        LevelListBox* list = s_.listOf(side);
        if (list->count() == 0)
            return std::nullopt;
        // The current entry of a multiple-selection list is not selected by that.
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        return list->titleAt(0);
    }
    void setDirectoryText(const std::string& text) override {
        s_.cdFolderBox_->setText(common::fromCp1252(text));
    }
    void setAuthorLines(const std::vector<std::string>& lines) override { fill(s_.authorBox_, lines); }
    void setDescriptionLines(const std::vector<std::string>& lines) override {
        fill(s_.descriptionBox_, lines);
    }
    // update() only schedules the painting, which happens once control is back in the event loop.
    void repaint() override { s_.update(); }

  private:
    // Replaces the whole text of the box, so an empty vector clears it.
    static void fill(QPlainTextEdit* box, const std::vector<std::string>& lines) {
        QStringList decoded;
        for (const auto& line : lines)
            decoded << common::fromCp1252(line);
        box->setPlainText(decoded.join('\n'));
    }
    InstallScreen& s_;
};

namespace {

// In the order of InstallScreen::Arrow.
const char* const kArrowStrips[] = {"images\\bright.bmp", "images\\b2right.bmp", "images\\bleft.bmp",
                                    "images\\b2left.bmp"};
// Strips, hints, names and the operations in buildControls() are all read with the same index. A
// change of order in one has to be made in the others and in Arrow.
const char* const kArrowHints[] = {"Install Selected Level(s)", "Install All Levels",
                                   "Uninstall Selected Level(s)", "Uninstall All Levels"};
const char* const kArrowNames[] = {"installSelectedButton", "installAllButton", "uninstallSelectedButton",
                                   "uninstallAllButton"};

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
    // Painting on the copy leaves the strip itself untouched, as a QPixmap detaches from shared
    // data when drawn on. With a strip 54 pixels wide, half is 27: the pressed face copies columns
    // 27 to 53 over columns 0 to 26, and the right half stays as it was.
    QPixmap face = strip;
    const int half = strip.width() / 2;
    QPainter painter(&face);
    painter.drawPixmap(QRect(0, 0, half, strip.height()), strip,
                       QRect(pressed ? half : 0, 0, half, strip.height()));
    return face;
}

// The list holds exactly these titles, in any order.
bool holds(const LevelListBox* list, std::vector<std::string> titles) {
    std::vector<std::string> shown;
    for (int i = 0; i < list->count(); ++i)
        shown.push_back(list->titleAt(i));
    // Sorting makes the order irrelevant but still counts duplicates: a, a, b does not match a, b.
    std::sort(shown.begin(), shown.end());
    std::sort(titles.begin(), titles.end());
    return shown == titles;
}

} // namespace

// The order matters: buildControls() makes the status line and activity bar that the feedback is
// given, and onCreate() hands details_ to the catalogue, which fills lists that must exist by
// then. An error in onCreate() is reported, and the screen is still constructed.
InstallScreen::InstallScreen(LauncherContext& context, QWidget* parent) : Screen(context, parent) {
    setObjectName("installScreen");
    buildControls();
    feedback_ = std::make_unique<StatusFeedback>(this, context, status_, activityBar_);
    details_ = std::make_unique<InstallDetails>(*this);
    guarded([this] { onCreate(); });
}

InstallScreen::~InstallScreen() {
    // The levels live in the shared context, not in this screen, so they would not go with its
    // members.
    context().levels.freeLevels();
}

void InstallScreen::buildControls() {
    setFont(sansFont(14));
    makeLabel(this, {32, 80, 100, 16}, "Available Levels", Qt::yellow, sansFont(13));
    makeLabel(this, {192, 80, 93, 16}, "Installed Levels", Qt::yellow, sansFont(13));
    availableList_ = new LevelListBox(this);
    availableList_->setObjectName("availableList");
    availableList_->setGeometry(32, 96, 113, 225);
    availableList_->setToolTip("Available Levels");
    installedList_ = new LevelListBox(this);
    installedList_->setObjectName("installedList");
    installedList_->setGeometry(184, 96, 113, 225);
    installedList_->setToolTip("Installed Levels");
    for (LevelListBox* list : {availableList_, installedList_}) {
        list->setFont(sansFont(11));
        connectGuarded(list, &LevelListBox::listClicked, this, [this, list] { showLevelOf(list); });
    }
    availableList_->setPartner(installedList_);
    installedList_->setPartner(availableList_);
    // A drop brings no titles along. It runs the operation of the matching arrow, which works on
    // whatever is selected in the other list.
    connectGuarded(installedList_, &LevelListBox::droppedFromPartner, this, [this] { installSelected(); });
    connectGuarded(availableList_, &LevelListBox::droppedFromPartner, this, [this] { uninstallSelected(); });

    const std::function<void()> operations[] = {[this] { installSelected(); }, [this] { installAll(); },
                                                [this] { uninstallSelected(); }, [this] { uninstallAll(); }};
    // The arrows stand 40 pixels apart, at y 128, 168, 208 and 248.
    for (size_t i = 0; i < arrowButtons_.size(); ++i) {
        auto* arrow = new ImageButton(this, {152, 128 + 40 * int(i), 27, 27}, kArrowHints[i]);
        arrow->setObjectName(kArrowNames[i]);
        arrow->setFocusPolicy(Qt::NoFocus); // pictures to click, not tab stops
        // The faces are cut from the strip at the moment of the click, since the strips are loaded
        // only in onCreate(), after the buttons are made.
        arrow->onPress = [this, i] { arrowButtons_[i]->setPicture(arrowFace(arrowStrips_[i], true)); };
        arrow->onRelease = [this, i] { arrowButtons_[i]->setPicture(arrowFace(arrowStrips_[i], false)); };
        // The slot keeps its own copy of the operation, so the local array may go when this method
        // returns.
        connectGuarded(arrow, &ImageButton::clicked, this, operations[i]);
        arrowButtons_[i] = arrow;
    }

    makeLabel(this, {320, 80, 93, 16}, "Author", Qt::yellow, sansFont(11));
    authorBox_ = makeMemo(this, {320, 96, 281, 81}, "Author Information For Selected Level");
    authorBox_->setObjectName("authorBox");
    makeLabel(this, {320, 192, 93, 16}, "Description", Qt::yellow, sansFont(11));
    descriptionBox_ = makeMemo(this, {320, 208, 289, 113}, "Description For Selected Level");
    descriptionBox_->setObjectName("descriptionBox");
    makeLabel(this, {320, 336, 117, 16}, "Directory on CD-ROM", Qt::yellow, sansFont(11));
    cdFolderBox_ = new QLineEdit(this);
    cdFolderBox_->setObjectName("cdFolderBox");
    cdFolderBox_->setGeometry(320, 352, 161, 23);
    cdFolderBox_->setReadOnly(true);
    cdFolderBox_->setFont(sansFont(11));
    cdFolderBox_->setToolTip("Directory On CD-ROM Where Selected Level Is Stored");

    std::tie(status_, activityBar_) = makeStatusControls(this, {40, 336});

    auto footer =
        makeFooterButtons(this, "Return To Main Menu", afterGunCock([this] { openDocument("help.rtf"); }),
                          afterGunCock([this] { close(); }));
    helpButton_ = footer.help;
    backButton_ = footer.back;

    // Tab goes down the lists first, then through the texts as the eye reads them.
    setTabOrder(availableList_, installedList_);
    setTabOrder(installedList_, descriptionBox_);
    setTabOrder(descriptionBox_, cdFolderBox_);
    setTabOrder(cdFolderBox_, authorBox_);
}

void InstallScreen::onCreate() {
    // The first exception ends this method, so with the levels loaded first, an error from a later
    // step leaves the lists filled.
    context().levels.loadLevels("levels", context().places.settingsFile, *details_);
    background = loadPicture("images\\fview.bmp");
    loadFaces(*helpButton_, "images\\fbfhelp.bmp", "images\\fbnhelp.bmp");
    loadFaces(*backButton_, "images\\fbfmain.bmp", "images\\fbnmain.bmp");
    for (size_t i = 0; i < arrowStrips_.size(); ++i)
        arrowStrips_[i] = loadPicture(kArrowStrips[i]).pixmap();
}

void InstallScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // Qt calls this handler from its event dispatch, which an exception must not pass through.
    guarded([this] { onShow(); });
}

void InstallScreen::onShow() {
    helpButton_->showNormalFace();
    backButton_->showNormalFace();
    context().levels.setCdDir(core::catalogue::cdFolderText(*context().medium));
    // Another launcher (a level command) may have changed the store since the lists were
    // filled, also while this screen was open. Lists that already show the store are left
    // as they are, the entry the user was on included.
    const auto& settingsFile = context().places.settingsFile;
    const core::catalogue::Catalogue::Sides sides = context().levels.levelSides(settingsFile);
    if (!holds(availableList_, sides.available) || !holds(installedList_, sides.installed))
        context().levels.resortLevels(settingsFile, *details_);
    for (size_t i = 0; i < arrowButtons_.size(); ++i)
        arrowButtons_[i]->setPicture(arrowStrips_[i]);
}

LevelListBox* InstallScreen::listOf(core::catalogue::ListSide side) const {
    return side == core::catalogue::ListSide::Available ? availableList_ : installedList_;
}

void InstallScreen::showLevelOf(LevelListBox* list) {
    playCue("ric3.wav");
    // Goes by the current entry, not by the selection, which may hold several. With no current
    // entry the panel keeps what it shows.
    if (QListWidgetItem* current = list->currentItem())
        context().levels.showLevel(list->titleAt(list->row(current)), *details_);
}

// Made afresh for each use, so it takes up the Quake folder, CD and free-space query of that
// moment. The CD goes in as a bare pointer: use the setup within the operation and do not store
// it.
core::install::InstallSetup InstallScreen::setup() {
    const core::Places& places = context().places;
    return core::install::InstallSetup{context().levels,
                                       *details_,
                                       *feedback_,
                                       context().quakeDir,
                                       {places.settingsFile, places.quakeRoots, "", places.user},
                                       freeSpace,
                                       context().medium.get()};
}

bool InstallScreen::obtainQuakeDir() {
    // A reference into the context, so a folder found here is kept for later operations. An empty
    // result is not remembered as a failure: the next operation searches again.
    std::string& quakeDir = context().quakeDir;
    if (quakeDir.empty()) {
        auto s = setup();
        quakeDir = core::quake::searchForQuake(quakeDir, s.search, *feedback_);
    }
    return !quakeDir.empty();
}

// On true the title stands in both lists, and the caller takes it out of the available one. A
// false result and an incomplete copy both reach the removal at the end; other exceptions remove
// the title themselves before going on.
bool InstallScreen::moveToInstalled(const std::string& title) {
    installedList_->addTitle(title);
    try {
        auto s = setup();
        if (core::install::install(s, title))
            return true;
    } catch (const core::install::IncompleteCopyError&) {
        // The level stays available like any failed install; the error is shown after that.
        incompleteCopy_ = std::current_exception();
    } catch (...) {
        // Refused (a row the CD should not hold, a store that cannot take it): not installed.
        if (auto added = installedList_->findTitle(title))
            delete installedList_->takeItem(*added);
        // This also ends the loop of the calling operation; when an arrow or a drop started it,
        // the guarded slot reports the error.
        throw;
    }
    if (auto added = installedList_->findTitle(title))
        delete installedList_->takeItem(*added);
    return false;
}

void InstallScreen::reportIncompleteCopy() {
    // The exchange empties the member before the throw, so one failure is not reported a second
    // time by a later call. With nothing pending this does nothing.
    if (auto pending = std::exchange(incompleteCopy_, nullptr))
        std::rethrow_exception(pending);
}

void InstallScreen::installSelected() {
    playCue("guncock.wav");
    // Lives until the method is left, by whichever return or exception.
    StatusFeedback::Work work(*feedback_);
    if (!obtainQuakeDir())
        return;
    // Each pass must delete the row or deselect it, or the loop would find it again. With rows 0
    // and 2 selected, installing row 0 moves the other one up to row 1, where the next search
    // finds it.
    while (auto row = availableList_->firstSelectedRow()) {
        if (moveToInstalled(availableList_->titleAt(*row))) {
            delete availableList_->takeItem(*row);
        } else if (feedback_->stopRequested()) {
            return; // the levels not reached stay selected
        } else {
            // Deselected before the report, which may throw and end the loop. After a plain
            // failure nothing is pending, and the next selected level gets its turn.
            availableList_->item(*row)->setSelected(false);
            reportIncompleteCopy();
        }
    }
}

void InstallScreen::installAll() {
    playCue("guncock.wav");
    StatusFeedback::Work work(*feedback_);
    if (!obtainQuakeDir())
        return;
    while (availableList_->count() > 0) {
        // A level that fails stays at row 0, so going on would try the same one without end; hence
        // the first failure ends the whole run.
        if (!moveToInstalled(availableList_->titleAt(0))) {
            reportIncompleteCopy();
            return;
        }
        delete availableList_->takeItem(0);
    }
}

bool InstallScreen::moveToAvailable(int row) {
    // The row counts in the installed list. This method changes only the available list until the
    // uninstall is done, so the row is still the right one for takeItem() below.
    const std::string title = installedList_->titleAt(row);
    availableList_->addTitle(title);
    auto s = setup();
    if (!core::install::uninstall(s, title)) {
        // Stopped: the level stays installed.
        if (auto added = availableList_->findTitle(title))
            delete availableList_->takeItem(*added);
        return false;
    }
    delete installedList_->takeItem(row);
    return true;
}

void InstallScreen::uninstallSelected() {
    playCue("guncock.wav");
    StatusFeedback::Work work(*feedback_);
    if (!obtainQuakeDir())
        return;
    // Each success removes the selected row found, which brings the loop to its end; a stopped
    // uninstall leaves the rest installed.
    while (auto row = installedList_->firstSelectedRow())
        if (!moveToAvailable(*row))
            return;
}

void InstallScreen::uninstallAll() {
    StatusFeedback::Work work(*feedback_);
    if (!obtainQuakeDir())
        return;
    // Row 0 is a new level after each success, so three installed levels take three passes. A stop
    // has to return, as row 0 would still hold the same level.
    while (installedList_->count() > 0)
        if (!moveToAvailable(0))
            return;
}

} // namespace launcher::screens
