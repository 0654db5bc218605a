/*
 * Fills a list with the catalogue titles whose settings name a level file, and starts Quake as a
 * detached process on the one chosen. The constructor makes the controls first, then the status
 * feedback that writes to two of them, and loads the button pictures last. Each showing refills
 * the list; a click on the run button passes the selected title to RunQuake, which searches for
 * Quake, moves into its folder, builds the request and starts it. The settings store is opened for
 * each use and released right after the reads.
 */
#include "launcher/run_screen.h"

#include "launcher/application.h"
#include "launcher/core/catalogue.h"
#include "launcher/core/locator.h"
#include "launcher/core/quake_launch.h"
#include "launcher/core/settings.h"
#include "launcher/image_button.h"
#include "launcher/install_screen.h"
#include "launcher/label.h"
#include "launcher/level_list.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"
#include "launcher/view_screen.h"

#include <QLabel>
#include <QProgressBar>

#include <tuple>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace launcher {
namespace {

// Puts the current folder back however the launch ends.
class CurrentFolderKeeper {
  public:
    // Throws when the current folder cannot be read, so a launch stops here before any folder has
    // been changed.
    CurrentFolderKeeper() : saved_(fs::current_path()) {}
    ~CurrentFolderKeeper() {
        std::error_code ec;
        // The overload with an error code does not throw for a folder that is gone; an exception
        // leaving this destructor would end the program.
        fs::current_path(saved_, ec);
    }
    // A copy would put the folder back a second time, at a moment nobody expects.
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

  private:
    fs::path saved_;
};

} // namespace

TfRun::TfRun(QWidget* parent) : Screen(parent) {
    setObjectName("fRun");
    buildControls();
    feedback_ = std::make_unique<StatusFeedback>(this, lStatus, ProgressBar1);
    Application::guarded([this] { FormCreate(); });
}

void TfRun::buildControls() {
    setFont(sansFont(11));
    Label1 = makeLabel(this, {168, 44, 278, 29}, "NO LEVELS INSTALLED", Qt::white, sansFont(24, true));
    Label1->hide();
    ListBox1 = new LevelList(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(48, 88, 201, 273);
    ListBox1->setToolTip("Click on a level to select it");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setAcceptDrops(false); // it drags, but nothing takes the drop
    ListBox1->setFont(sansFont(13));
    connect(ListBox1, &LevelList::listClicked, this, [] { fMain->PlayCue("ric3.wav"); });

    Image1 = new ImageButton(this, {292, 150, 260, 60}, "Run the selected level in Single Player mode");
    // With an empty list the button keeps its normal face when pressed. The click still arrives,
    // but Image1Click then finds no current item and does nothing.
    Image1->onPress = [this] {
        if (ListBox1->count() > 0)
            Image1->showPressedFace();
    };
    connect(Image1, &ImageButton::clicked, this, &TfRun::Image1Click);

    std::tie(lStatus, ProgressBar1) = makeStatusControls(this, {296, 320});

    Image3 = new ImageButton(this, {158, 405, 134, 27}, "Display Help");
    connect(Image3, &ImageButton::clicked, this, [] {
        fView->DocumentFile = "help.rtf";
        fView->exec();
    });
    Image4 = new ImageButton(this, {351, 405, 134, 27}, "Return to the Main screen");
    connect(Image4, &ImageButton::clicked, this, &QWidget::close);
}

void TfRun::FormCreate() {
    background = loadPicture("images\\fview.bmp");
    loadFaces(*Image1, "images\\fbfruns.bmp", "images\\fbnruns.bmp");
    loadFaces(*Image3, "images\\fbfhelp.bmp", "images\\fbnhelp.bmp");
    loadFaces(*Image4, "images\\fbfmain.bmp", "images\\fbnmain.bmp");
}

void TfRun::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    Application::guarded([this] { FormShow(); });
}

// The list is rebuilt at every showing, so it follows every install and uninstall.
void TfRun::FormShow() {
    ListBox1->clear();
    // The catalogue belongs to the install screen. While that screen does not exist the list stays
    // empty and the label for an empty list is shown.
    if (fInstall) {
        auto store = core::SettingsStore::open();
        auto& table = fInstall->catalogue().table();
        for (table.first(); !table.eof(); table.next()) {
            const std::string title = table.fieldByName("Title");
            // The title doubles as the settings section, and an empty LevelFileName counts as not
            // installed.
            if (!store.readString(title, "LevelFileName").empty())
                ListBox1->addTitle(title);
        }
        store.release();
    }
    // Setting the current row also selects it, so the run button works at once without a click in
    // the list.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    for (ImageButton* button : {Image1, Image3, Image4})
        button->showNormalFace();
    Label1->setVisible(ListBox1->count() == 0);
}

void TfRun::Image1Click() {
    QListWidgetItem* selected = ListBox1->currentItem();
    // A row can stay current after its selection was taken away, so being current is not enough to
    // start it.
    if (selected && selected->isSelected())
        RunQuake(ListBox1->titleAt(ListBox1->row(selected)), {});
}

std::string TfRun::SearchForQuake() {
    core::QuakeSearch search{core::SettingsStore::defaultFile(), core::defaultSearchRoots(), "Ready"};
    return core::searchForQuake(fMain->CurrentQuakeDir, search, *feedback_);
}

void TfRun::RunQuake(const std::string& title, const std::vector<std::string>& extraArguments) {
    const std::string quakeDir = SearchForQuake();
    // Without a folder nothing is started, and CurrentQuakeDir keeps its former value.
    if (quakeDir.empty())
        return;
    feedback_->setStatus("Running Quake");
    feedback_->setProgress(20);
    // Painted at once, because the event loop does not run again until this method returns.
    feedback_->repaint();
    fMain->PlayCue("guncock.wav");
    fMain->CurrentQuakeDir = quakeDir;
    common::LaunchResult started;
    common::LaunchRequest request;
    {
        // Confines the folder change to this block: the old folder is back before the status is
        // cleared, and also when a read or the start throws.
        CurrentFolderKeeper keeper;
        fs::current_path(quakeDir); // an unreachable folder is reported as an error
        auto store = core::SettingsStore::open();
        const std::string map = store.readString(title, "LevelFileName");
        store.release();
        request = core::quakeLaunch(quakeDir, map, extraArguments);
        started = common::startDetached(request);
    }
    feedback_->setStatus("");
    feedback_->setProgress(0);
    feedback_->repaint();
    // Tested after the status is cleared, so a start that failed leaves no "Running Quake" behind.
    if (!started.started)
        throw std::runtime_error("Cannot start " + request.program.string() + ": " + started.error);
}

} // namespace launcher
