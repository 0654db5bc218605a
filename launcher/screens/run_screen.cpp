#include "launcher/screens/run_screen.h"

#include "common/cp1252.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/quake/engine_watch.h"
#include "launcher/core/quake/level_start.h"
#include "launcher/core/quake/quake_data.h"
#include "launcher/core/quake/quake_setup.h"
#include "launcher/core/settings/settings.h"
#include "launcher/screens/choice_label.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/footer_buttons.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/label.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QString>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <tuple>

namespace fs = std::filesystem;

namespace launcher::screens {

namespace {

// Puts the current folder back however the launch ends.
class CurrentFolderKeeper {
  public:
    CurrentFolderKeeper() : saved_(fs::current_path()) {}
    ~CurrentFolderKeeper() {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

  private:
    fs::path saved_;
};

// The engine starts from its working folder entered as the current one (an unreachable
// folder is reported as an error); the CD's stays current for the screens.
common::WatchedStart startInWorkingFolder(const common::LaunchRequest& request) {
    CurrentFolderKeeper keeper;
    fs::current_path(request.workingFolder);
    return common::startWatched(request);
}

// "16 Dec 2026 21:05", the save's time on this machine.
QString saveTime(std::filesystem::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds), "d MMM yyyy HH:mm");
}

} // namespace

RunScreen::RunScreen(LauncherContext& context, QWidget* parent)
    : Screen(context, parent), programStart_(startInWorkingFolder) {
    setObjectName("runScreen");
    buildControls();
    feedback_ = std::make_unique<StatusFeedback>(this, context, status_, activityBar_);
    engineTimer_ = new QTimer(this);
    engineTimer_->setInterval(100);
    connectGuarded(engineTimer_, &QTimer::timeout, this, [this] { checkEngine(); });
    guarded([this] { onCreate(); });
}

RunScreen::~RunScreen() = default;

void RunScreen::buildControls() {
    setFont(sansFont(11));
    noLevelsLabel_ =
        makeLabel(this, {168, 44, 278, 29}, "NO LEVELS INSTALLED", Qt::white, sansFont(24, true));
    noLevelsLabel_->hide();
    levelList_ = new LevelListBox(this);
    levelList_->setObjectName("levelList");
    levelList_->setGeometry(48, 88, 201, 273);
    levelList_->setToolTip("Click on a level to select it");
    levelList_->setSelectionMode(QAbstractItemView::SingleSelection);
    levelList_->setAcceptDrops(false); // it drags, but nothing takes the drop
    levelList_->setFont(sansFont(13));
    connectGuarded(levelList_, &LevelListBox::listClicked, this, [this] { playCue("ric3.wav"); });

    runButton_ = new ImageButton(this, {292, 150, 260, 60}, "Run the selected level in Single Player mode");
    runButton_->setObjectName("runButton");
    runButton_->onPress = [this] {
        if (levelList_->count() > 0)
            runButton_->showPressedFace();
    };
    connectGuarded(runButton_, &ImageButton::clicked, this, [this] { runSelected(); });

    std::tie(status_, activityBar_) = makeStatusControls(this, {296, 320});

    // Between the run button and the status line the background is bare: the choices go there,
    // captions as the status line's, values in white.
    engineCaption_ = makeLabel(this, {296, 236, 44, 16}, "Engine:", Qt::cyan, sansFont(14));
    engineChoice_ = new ChoiceLabel(this, {352, 236, 200, 17}, Qt::white, sansFont(15));
    engineChoice_->setObjectName("engineChoice");
    engineChoice_->setToolTip("Click to start this level with another engine");
    skillCaption_ = makeLabel(this, {296, 260, 44, 16}, "Skill:", Qt::cyan, sansFont(14));
    skillChoice_ = new ChoiceLabel(this, {352, 260, 200, 17}, Qt::white, sansFont(15));
    skillChoice_->setObjectName("skillChoice");
    skillChoice_->setToolTip("Click to choose the skill of this level");
    continue_ = new ChoiceLabel(this, {296, 284, 256, 17}, Qt::yellow, sansFont(15));
    continue_->setObjectName("continueChoice");
    continue_->setToolTip("Load the newest saved game of this level");
    for (QWidget* control : choiceControls())
        control->hide();
    connectGuarded(engineChoice_, &ChoiceLabel::clicked, this, [this] { stepEngine(); });
    connectGuarded(skillChoice_, &ChoiceLabel::clicked, this, [this] { stepSkill(); });
    connectGuarded(continue_, &ChoiceLabel::clicked, this, [this] {
        if (const std::string title = selectedTitle(); !title.empty())
            runQuake(title, {}, true);
    });
    connectGuarded(levelList_, &QListWidget::currentRowChanged, this, [this] { showLevelChoices(); });

    auto footer = makeFooterButtons(
        this, "Return to the Main screen", [this] { openDocument("help.rtf"); }, [this] { close(); });
    helpButton_ = footer.help;
    backButton_ = footer.back;
}

void RunScreen::onCreate() {
    background = loadPicture("images\\fview.bmp");
    loadFaces(*runButton_, "images\\fbfruns.bmp", "images\\fbnruns.bmp");
    loadFaces(*helpButton_, "images\\fbfhelp.bmp", "images\\fbnhelp.bmp");
    loadFaces(*backButton_, "images\\fbfmain.bmp", "images\\fbnmain.bmp");
}

void RunScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    guarded([this] { onShow(); });
}

// The list is rebuilt at every showing, so it follows every install and uninstall.
void RunScreen::onShow() {
    levelList_->clear();
    const auto store = core::settings::SettingsStore::read(context().places.settingsFile);
    for (const core::catalogue::LevelRow& level : context().levels.levels()) {
        const std::string title = level.title();
        if (!store.readString(title, "LevelFileName").empty())
            levelList_->addTitle(title);
    }
    if (levelList_->count() > 0)
        levelList_->setCurrentRow(0);
    for (ImageButton* button : {runButton_, helpButton_, backButton_})
        button->showNormalFace();
    noLevelsLabel_->setVisible(levelList_->count() == 0);
    showLevelChoices();
}

std::vector<QWidget*> RunScreen::choiceControls() const {
    return {engineCaption_, engineChoice_, skillCaption_, skillChoice_, continue_};
}

std::string RunScreen::selectedTitle() const {
    const int row = levelList_->currentRow();
    return row < 0 ? std::string() : levelList_->titleAt(row);
}

// The Quake folder of this run, else the one remembered while it still is one: the engines
// are named without a search.
std::string RunScreen::shownQuakeDir() const {
    if (!context().quakeDir.empty())
        return context().quakeDir;
    const std::string remembered =
        core::settings::SettingsStore::read(context().places.settingsFile).readString("Main", "QuakeDir");
    if (remembered.empty() || !core::quake::inspectQuakeFolder(remembered).qualifies())
        return {};
    return remembered;
}

// The selected level's engine, skill and save; the status line names the engine that will start.
void RunScreen::showLevelChoices() {
    for (QWidget* control : choiceControls())
        control->hide();
    engines_.clear();
    engineIndex_ = 0;
    const std::string title = selectedTitle();
    const std::string quakeDir = shownQuakeDir();
    if (title.empty()) {
        if (!quakeDir.empty())
            showEngine(quakeDir);
        else
            showChosenEngine();
        return;
    }
    const core::Places& places = context().places;
    const core::quake::LevelRecord level = core::quake::readLevelRecord(places.settingsFile, title);
    choices_ = level.choices;
    skillChoice_->setText(QString::fromUtf8(core::quake::skillName(choices_.skill).data()));
    skillCaption_->show();
    skillChoice_->show();
    if (quakeDir.empty()) {
        showChosenEngine();
        return;
    }
    engines_ = core::quake::levelEngines(quakeDir, places.settingsFile, places.user, level);
    if (std::optional<core::quake::Engine> own =
            choices_.engine.empty() ? std::nullopt
                                    : core::quake::engineFromChoice(choices_.engine, places.user))
        for (size_t i = 0; i < engines_.size(); ++i)
            if (core::quake::sameEngine(engines_[i], *own))
                engineIndex_ = i;
    if (engines_.size() > 1) {
        engineChoice_->setText(QString::fromStdString(engines_[engineIndex_].name));
        engineCaption_->show();
        engineChoice_->show();
    }
    auto setup = core::quake::resolveQuakeSetup(
        quakeDir, places.settingsFile, places.user,
        engines_.empty() ? std::string() : core::quake::engineChoiceOf(engines_[engineIndex_]));
    feedback_->setStatus("Ready \x97 " + core::quake::engineStatus(setup)); // an em dash in Windows-1252
    if (setup)
        if (auto save = core::quake::newestLevelSave(*setup, level, places.user)) {
            continue_->setText(QString::fromUtf8("Continue \u2014 ") + saveTime(save->time));
            continue_->show();
        }
}

// The first engine stands for the program-wide choice: stepping back to it forgets the level's.
void RunScreen::stepEngine() {
    const std::string title = selectedTitle();
    if (title.empty() || engines_.size() < 2)
        return;
    engineIndex_ = (engineIndex_ + 1) % engines_.size();
    choices_.engine = engineIndex_ == 0 ? std::string() : core::quake::engineChoiceOf(engines_[engineIndex_]);
    core::quake::storeLevelChoices(context().places.settingsFile, title, choices_);
    showLevelChoices();
}

void RunScreen::stepSkill() {
    const std::string title = selectedTitle();
    if (title.empty())
        return;
    choices_.skill =
        core::quake::kSkills[(static_cast<size_t>(choices_.skill) + 1) % core::quake::kSkills.size()];
    core::quake::storeLevelChoices(context().places.settingsFile, title, choices_);
    showLevelChoices();
}

void RunScreen::runSelected() {
    QListWidgetItem* selected = levelList_->currentItem();
    if (selected && selected->isSelected())
        runQuake(levelList_->titleAt(levelList_->row(selected)), {});
}

// "Ready — quakespasm": the engine that will start, or why none will.
void RunScreen::showEngine(const std::string& quakeDir) {
    const core::Places& places = context().places;
    auto setup = core::quake::resolveQuakeSetup(quakeDir, places.settingsFile, places.user);
    feedback_->setStatus("Ready \x97 " + core::quake::engineStatus(setup)); // an em dash in Windows-1252
}

// Before this run has found Quake, an engine the user chose (GRIMVALE_ENGINE, --engine) is
// already known: it is the one that will start, whatever the folder.
void RunScreen::showChosenEngine() {
    const core::Places& places = context().places;
    const std::string choice =
        core::quake::userEngineChoice(places.user, core::quake::storedEngineChoice(places.settingsFile));
    if (choice.empty())
        return;
    if (std::optional<core::quake::Engine> engine = core::quake::engineFromChoice(choice, places.user))
        feedback_->setStatus("Ready \x97 " + engine->name);
}

void RunScreen::runQuake(const std::string& title, const std::vector<std::string>& extraArguments,
                         bool continueSaved) {
    engineWatch_.reset(); // a start before the last one was judged: only the new one matters
    engineTimer_->stop();
    status_->setToolTip({});
    const core::Places& places = context().places;
    core::quake::LevelStart start{{places.settingsFile, places.quakeRoots, "Ready", places.user},
                                  context().quakeDir,
                                  {},
                                  title,
                                  extraArguments,
                                  programStart_};
    core::quake::LevelStartResult result = [&] {
        StatusFeedback::Work work(*feedback_); // the walk for Quake may be stopped
        return core::quake::startLevel(start, *feedback_, {"", {}, continueSaved});
    }();
    switch (result.outcome) {
    case core::quake::LevelStartOutcome::noQuake:
    case core::quake::LevelStartOutcome::shareware: // the status line says why
    case core::quake::LevelStartOutcome::noSave:
        return;
    case core::quake::LevelStartOutcome::noEngine:
        throw std::runtime_error("No Quake engine found for " + result.quakeDir +
                                 ": install quakespasm, ironwail, vkQuake, FTE or DarkPlaces, or name one "
                                 "with grimvale --engine PATH");
    case core::quake::LevelStartOutcome::notStarted:
        throw std::runtime_error("Cannot start " + result.request.program.string() + ": " +
                                 result.started.error);
    case core::quake::LevelStartOutcome::started:
        break;
    }
    engineWatch_ = std::make_unique<core::quake::EngineWatch>(std::move(result.started.program));
    engineTimer_->start();
}

// An engine that ends with an error at once leaves its last word on the status line; one
// that gets going leaves the line empty.
void RunScreen::checkEngine() {
    if (!engineWatch_)
        return;
    std::optional<core::quake::EngineVerdict> verdict = engineWatch_->check();
    if (!verdict)
        return;
    engineTimer_->stop();
    engineWatch_.reset();
    if (verdict->failed) {
        feedback_->setStatus(common::toCp1252(QString::fromStdString(verdict->errorLine)));
        status_->setToolTip(
            QString::fromStdString(verdict->errorLine)); // the line may be wider than the label
    }
}

} // namespace launcher::screens
