/*
 * Runs the main window, whose seven picture buttons lead to the other screens, and plays the cues
 * for this screen and others. The constructor makes the buttons; FormCreate then checks for
 * another running copy before it loads pictures or writes the version to the settings. The first
 * show centres the window, and firstActivated follows from its activation or from a timer. Cues
 * asked for before the sound is ready wait in waitingCues_ and are played in their order
 * afterwards.
 */
#include "launcher/main_screen.h"

#include "common/cdpath.h"
#include "launcher/about_screen.h"
#include "launcher/application.h"
#include "launcher/brief_screen.h"
#include "launcher/close_screen.h"
#include "launcher/core/settings.h"
#include "launcher/image_button.h"
#include "launcher/install_screen.h"
#include "launcher/run_screen.h"
#include "launcher/screens.h"
#include "launcher/single_instance.h"
#include "launcher/sound_start.h"
#include "launcher/view_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <string>
#include <utility>

namespace launcher {
namespace {

// A row's position in kButtons plus one gives both the object name ImageN and the case in
// buttonClicked, so the rows and that switch must be reordered together.
struct ButtonInfo {
    QRect geometry;
    const char* hint;
    const char* word; // "images\fbf" + word / "images\fbn" + word
};

// In the order the pictures load: Image1 .. Image7.
const std::array<ButtonInfo, 7> kButtons = {{
    {{212, 398, 134, 27}, "Display Levels", "insta"},
    {{40, 398, 134, 27}, "Display Mission Briefing", "brief"},
    {{386, 398, 134, 27}, "Run Quake", "run"},
    {{40, 443, 134, 27}, "Display Web Sites & Quake Editors List", "web"},
    {{212, 443, 134, 27}, "Help for Grimvale", "help"},
    {{386, 443, 134, 27}, "About Grimvale", "about"},
    {{537, 398, 83, 73}, "Exit Grimvale", "exit"},
}};

} // namespace

TfMain::TfMain(SingleInstance* guard) : Screen(nullptr) {
    setWindowTitle("Grimvale");
    setObjectName("fMain");
    setModal(false);
    for (size_t i = 0; i < kButtons.size(); ++i) {
        auto* button = new ImageButton(this, kButtons[i].geometry, kButtons[i].hint);
        button->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        connect(button, &ImageButton::clicked, this, [this, i] { buttonClicked(static_cast<int>(i) + 1); });
        buttons_[i] = button;
    }
    Application::guarded([&] { FormCreate(guard); });
}

TfMain::~TfMain() = default;

void TfMain::FormCreate(SingleInstance* guard) {
    // When another copy runs, the early return leaves this window without pictures and the
    // settings untouched; anotherCopyRuns_ records why.
    if (guard && guard->AlreadyRunning([this] { bringForward(); })) {
        anotherCopyRuns_ = true;
        return;
    }
    background = loadPicture("images\\fmain.bmp");
    for (size_t i = 0; i < kButtons.size(); ++i) {
        normal_[i] = loadPicture(std::string("images\\fbf") + kButtons[i].word + ".bmp").pixmap();
        pressed_[i] = loadPicture(std::string("images\\fbn") + kButtons[i].word + ".bmp").pixmap();
        buttons_[i]->setFaces(normal_[i], pressed_[i]);
    }
    CurrentQuakeDir.clear();
    VersionText = "Demo 1.0";
    auto store = core::SettingsStore::open();
    store.writeString("Main", "Version", VersionText);
    store.release();
}

void TfMain::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // A window can be shown again, for instance after being minimized; centring and the opening
    // cue belong to the first time only.
    if (shown_)
        return;
    shown_ = true;
    centreOnScreen();
    // Without a window manager no activation may ever come: the first show counts then.
    QTimer::singleShot(0, this, [this] {
        // This timer and event() test and set the same flag, so firstActivated is emitted once,
        // whichever of them comes first.
        if (!activated_) {
            activated_ = true;
            emit firstActivated();
        }
    });
    Application::guarded([this] { FormShow(); });
}

void TfMain::FormShow() {
    PlayCue("guncock.wav");
    for (ImageButton* button : buttons_)
        button->showNormalFace();
}

bool TfMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        emit firstActivated();
    }
    return Screen::event(event);
}

void TfMain::waitForSound(SoundStart* sound) {
    sound_ = sound;
    connect(sound, &SoundStart::ready, this, [this] {
        // The list is emptied before the loop because PlayCue may append to it again while the
        // sound is not ready.
        for (const std::string& cue : std::exchange(waitingCues_, {}))
            PlayCue(cue);
    });
}

void TfMain::PlayCue(std::string_view name) {
    // Without a SoundStart to wait for, cues are played straight away.
    if (sound_ && !sound_->isReady()) {
        waitingCues_.emplace_back(name);
        return;
    }
    try {
        playCueOrThrow(name);
    } catch (const std::exception&) {
        // Silent on purpose: a missing or broken cue must not keep a screen from opening.
    }
}

void TfMain::playCueOrThrow(std::string_view name) {
    if (MediaPlayer1.mode() == platform::PlayerMode::Playing)
        MediaPlayer1.stop();
    const std::string path = "sounds\\" + std::string(name);
    std::error_code ec;
    // A cue that is already loaded is not opened again: a second "guncock.wav" in a row goes
    // straight to play.
    if (path != MediaPlayer1.fileName() &&
        std::filesystem::is_regular_file(common::resolveCdPath(path), ec)) {
        if (MediaPlayer1.isOpen())
            MediaPlayer1.close();
        MediaPlayer1.setFileName(path);
        MediaPlayer1.open();
    }
    MediaPlayer1.play();
}

void TfMain::buttonClicked(int index) {
    PlayCue("guncock.wav");
    switch (index) {
    case 1:
        fInstall->exec();
        break;
    case 2:
        fBrief->exec();
        break;
    case 3:
        fRun->exec();
        break;
    case 4:
        fView->DocumentFile = "text\\websites.txt";
        fView->exec();
        break;
    case 5:
        fView->DocumentFile = "help.rtf";
        fView->exec();
        break;
    case 6:
        fAbout->exec();
        break;
    case 7:
        fClose->exec();
        // Once the closing screen is done, this leads to closeEvent, which quits the application.
        close();
        break;
    }
}

void TfMain::bringForward() {
    // Raising alone would not bring back a minimized window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Dragging by the background: the buttons are widgets of their own and keep their clicks.
void TfMain::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The window system takes over the drag if it can; a false result, or no native window yet,
    // leads to the manual way below.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // The window manager would not move it: move it by hand.
    dragging_ = true;
    // The distance from the window's corner to the pointer stays fixed during the drag: a window
    // at (100, 50) pressed at (130, 90) keeps (30, 40), so a pointer at (200, 100) puts it at
    // (170, 60).
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void TfMain::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void TfMain::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void TfMain::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing this window ends the program without waiting for the last window to close.
    QApplication::quit();
}

} // namespace launcher
