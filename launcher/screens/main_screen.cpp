/*
 * Builds the main menu from a table of buttons and turns each click into a cue followed by a
 * signal or a document; Exit also closes the window. Construction registers the screen in the
 * shared context, makes the buttons, then loads the pictures and records the version unless the
 * guard finds another copy. The first show centres the window, and the first activation, or a zero
 * timer standing in for it, is announced once. Closing the window quits the application.
 */
#include "launcher/screens/main_screen.h"

#include "launcher/core/settings/settings.h"
#include "launcher/platform/single_instance.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/launcher_context.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <string>

namespace launcher::screens {
namespace {

struct ButtonInfo {
    QRect geometry;
    const char* hint;
    const char* word; // "images\fbf" + word / "images\fbn" + word
    const char* name;
};

// In MenuItem's order.
const std::array<ButtonInfo, 7> kButtons = {{
    {{212, 398, 134, 27}, "Display Levels", "insta", "levelsButton"},
    {{40, 398, 134, 27}, "Display Mission Briefing", "brief", "briefingButton"},
    {{386, 398, 134, 27}, "Run Quake", "run", "runQuakeButton"},
    {{40, 443, 134, 27}, "Display Web Sites & Quake Editors List", "web", "webSitesButton"},
    {{212, 443, 134, 27}, "Help for Grimvale", "help", "helpButton"},
    {{386, 443, 134, 27}, "About Grimvale", "about", "aboutButton"},
    {{537, 398, 83, 73}, "Exit Grimvale", "exit", "exitButton"},
}};

} // namespace

MainScreen::MainScreen(LauncherContext& context, platform::SingleInstance* guard) : Screen(context) {
    setWindowTitle("Grimvale");
    setObjectName("mainScreen");
    setModal(false);
    context.setMainScreen(this);
    for (size_t i = 0; i < kButtons.size(); ++i) {
        auto* button = new ImageButton(this, kButtons[i].geometry, kButtons[i].hint);
        button->setObjectName(kButtons[i].name);
        // The table index is cast to MenuItem, so row 2 reaches choose() as RunQuake; the table
        // and the enum must be reordered together.
        connectGuarded(button, &ImageButton::clicked, this, [this, i] { choose(static_cast<MenuItem>(i)); });
        buttons_[i] = button;
    }
    guarded([&] { onCreate(guard); });
}

MainScreen::~MainScreen() {
    // Clears the shared pointer only while it still names this screen, so a main screen registered
    // later is kept.
    if (context().mainScreen() == this)
        context().setMainScreen(nullptr);
}

void MainScreen::onCreate(platform::SingleInstance* guard) {
    if (guard && guard->alreadyRunning([this] { bringForward(); })) {
        // Stops before any picture is loaded or the settings are written; the buttons exist but
        // have no faces.
        anotherCopyRuns_ = true;
        return;
    }
    background = loadPicture("images\\fmain.bmp");
    for (size_t i = 0; i < kButtons.size(); ++i)
        loadFaces(*buttons_[i], std::string("images\\fbf") + kButtons[i].word + ".bmp",
                  std::string("images\\fbn") + kButtons[i].word + ".bmp");
    context().quakeDir.clear();
    context().versionText = "Demo 1.0";
    auto store = core::settings::SettingsStore::open(context().places.settingsFile);
    store.writeString("Main", "Version", context().versionText);
    store.release();
}

void MainScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // The rest runs once: a later show leaves the window where the user dragged it and plays no
    // cue.
    if (shown_)
        return;
    shown_ = true;
    centreOnScreen();
    // Kept for event(), which may ask for this same place at the first activation.
    centre_ = pos();
    // Without a window manager no activation may ever come: the first show counts then.
    QTimer::singleShot(0, this, [this] {
        // The timer and event() test and set the same flag, so whichever comes first emits the
        // signal and the other stays silent.
        if (!activated_) {
            activated_ = true;
            emit firstActivated();
        }
    });
    guarded([this] { onShow(); });
}

void MainScreen::onShow() {
    playCue("guncock.wav");
    for (ImageButton* button : buttons_)
        button->showNormalFace();
}

bool MainScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !placeAskedAgain_) {
        // A reparenting window manager may report our place while its frame still stands at
        // the screen's corner, and Qt then keeps that place; the other screens open where Qt
        // says we are. Asking for the place again, once framed, brings its true report.
        placeAskedAgain_ = true;
        // The point is null before the first show, and also if the window was centred at exactly
        // (0, 0); neither case moves it.
        if (!centre_.isNull())
            move(centre_);
    }
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        emit firstActivated();
    }
    return Screen::event(event);
}

void MainScreen::choose(MenuItem item) {
    playCue("guncock.wav");
    switch (item) {
    case MenuItem::Levels:
        emit levelsChosen();
        break;
    case MenuItem::Briefing:
        emit briefingChosen();
        break;
    case MenuItem::RunQuake:
        emit runQuakeChosen();
        break;
    case MenuItem::WebSites:
        openDocument("text\\websites.txt");
        break;
    case MenuItem::Help:
        openDocument("help.rtf");
        break;
    case MenuItem::About:
        emit aboutChosen();
        break;
    case MenuItem::Exit:
        emit exitChosen();
        close();
        break;
    }
}

void MainScreen::bringForward() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Dragging by the background: the buttons are widgets of their own and keep their clicks.
void MainScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // When the system takes over the move, dragging_ stays false and mouseMoveEvent() leaves the
    // window alone.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // The window manager would not move it: move it by hand.
    dragging_ = true;
    // The pointer's distance from the window's corner, in screen coordinates: a press at (500,
    // 300) with the window at (400, 250) gives (100, 50), so a pointer at (520, 310) puts the
    // window at (420, 260).
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void MainScreen::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void MainScreen::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void MainScreen::closeEvent(QCloseEvent* event) {
    event->accept();
    // Asks to quit even while other screens are open, rather than waiting for the last window to
    // close.
    QApplication::quit();
}

} // namespace launcher::screens
