#include "launcher/app/startup.h"

#include "launcher/app/application.h"
#include "launcher/app/cd_folder.h"
#include "launcher/app/picture_prefetch.h"
#include "launcher/app/sound_start.h"
#include "launcher/platform/single_instance.h"
#include "launcher/screens/about_screen.h"
#include "launcher/screens/briefing_screen.h"
#include "launcher/screens/cd_chooser.h"
#include "launcher/screens/closing_screen.h"
#include "launcher/screens/error_report.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/logo_screen.h"
#include "launcher/screens/main_screen.h"
#include "launcher/screens/run_screen.h"
#include "launcher/screens/splash_screen.h"
#include "launcher/screens/viewer_screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace launcher::app {

using namespace launcher::screens;

namespace {

// For the start-up benchmark: no logo wait, and the program ends at the main screen's
// first paint, so only the start-up work is timed.
bool benchmarkRun() {
    return qEnvironmentVariableIsSet("GRIMVALE_STARTUP_BENCH");
}

// Runs `then` once, right after the first paint of the watched screen.
class AfterFirstPaint : public QObject {
  public:
    explicit AfterFirstPaint(std::function<void()> then) : then_(std::move(then)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_)
            QTimer::singleShot(0, this, std::exchange(then_, nullptr));
        return false;
    }

  private:
    std::function<void()> then_;
};

// Prints the wall clock of the main screen's first paint; the benchmark subtracts the
// process's start from it, so what follows the paint and the teardown are not counted.
void reportFirstPaint() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first-paint %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

// Screens take their pictures from a prefetch while it lasts.
class PrefetchScope {
  public:
    PrefetchScope(LauncherContext& context, std::vector<PicturePrefetch::Request> requests)
        : context_(context),
          prefetch_(std::make_unique<PicturePrefetch>(*context.medium, std::move(requests))) {
        context_.setPictureSource(prefetch_.get());
    }
    ~PrefetchScope() { end(); }
    void releaseRest() { prefetch_->releaseRest(); }
    PrefetchScope(const PrefetchScope&) = delete;
    PrefetchScope& operator=(const PrefetchScope&) = delete;
    void end() {
        context_.setPictureSource(nullptr);
        prefetch_.reset();
    }

  private:
    LauncherContext& context_;
    std::unique_ptr<PicturePrefetch> prefetch_;
};

// The screens the main menu opens, made just after its first paint.
struct MenuScreens {
    std::unique_ptr<AboutScreen> about;
    std::unique_ptr<ViewerScreen> viewer;
    std::unique_ptr<InstallScreen> install;
    std::unique_ptr<BriefingScreen> briefing;
    std::unique_ptr<RunScreen> run;
    std::unique_ptr<ClosingScreen> closing;
};

MenuScreens makeMenuScreens(LauncherContext& context) {
    MenuScreens screens;
    screens.about = std::make_unique<AboutScreen>(context);
    screens.viewer = std::make_unique<ViewerScreen>(context);
    screens.install = std::make_unique<InstallScreen>(context);
    screens.briefing = std::make_unique<BriefingScreen>(context);
    screens.run = std::make_unique<RunScreen>(context);
    screens.closing = std::make_unique<ClosingScreen>(context);
    return screens;
}

// Every screen opens the viewer through the context; the main menu opens the others.
void connectMenu(LauncherContext& context, MainScreen& main, const MenuScreens& screens) {
    context.setDocumentOpener(
        [viewer = screens.viewer.get()](const std::string& name) { viewer->open(name); });
    // Showing a screen runs its own handlers at once, before its event loop starts.
    auto opens = [&main](auto chosen, QDialog* screen) {
        connectGuarded(&main, chosen, screen, [screen] { screen->exec(); });
    };
    opens(&MainScreen::levelsChosen, screens.install.get());
    opens(&MainScreen::briefingChosen, screens.briefing.get());
    opens(&MainScreen::runQuakeChosen, screens.run.get());
    opens(&MainScreen::aboutChosen, screens.about.get());
    opens(&MainScreen::exitChosen, screens.closing.get());
}

} // namespace

std::vector<PicturePrefetch::Request> startupPictures() {
    // In the order the screens ask; those drawn before the main screen's first paint
    // (main, splash, logo) are expanded too, the others when their screen first shows.
    constexpr bool drawn = true;
    std::vector<PicturePrefetch::Request> requests = {{"images\\fmain.bmp", drawn}};
    for (const char* word : {"insta", "brief", "run", "web", "help", "about", "exit"}) {
        requests.push_back({std::string("images\\fbf") + word + ".bmp", drawn});
        requests.push_back({std::string("images\\fbn") + word + ".bmp", drawn});
    }
    requests.push_back({"images\\fsplash.bmp", drawn});
    requests.push_back({"logo.bmp", drawn});
    for (const char* name :
         {"images\\fdemo.bmp", "images\\fview.bmp", "images\\fbfmain.bmp", "images\\fbnmain.bmp",
          "images\\bright.bmp", "images\\b2right.bmp", "images\\bleft.bmp", "images\\b2left.bmp",
          "images\\fbrief.bmp", "images\\fbfruns.bmp", "images\\fbnruns.bmp"})
        requests.push_back({name, !drawn});
    return requests;
}

std::shared_ptr<const common::medium::Medium> openCdOrAsk(const CdLookup& found,
                                                          const std::filesystem::path& settingsFile) {
    std::shared_ptr<const common::medium::Medium> medium = found.medium;
    if (!medium) {
        CdChooser chooser(openChosenCd);
        if (!found.refusal.empty())
            chooser.showRefusal(found.refusal);
        if (chooser.exec() != QDialog::Accepted)
            return nullptr;
        medium = chooser.medium();
    }
    rememberCd(*medium, settingsFile); // it was just seen holding the CD
    return medium;
}

int runLauncher(Application& app, const core::Places& places,
                std::shared_ptr<const common::medium::Medium> medium, std::jthread fontWarmup) {
    LauncherContext context(places, std::move(medium));
    // The pictures decode on the second core while this one builds the screens.
    PrefetchScope prefetch(context, startupPictures());
    platform::SingleInstance guard;
    SoundStart sound;
    // Qt's first text loads the font configuration a second time beside a warm-up still
    // under way; waiting for the warm-up's rest costs less.
    if (fontWarmup.joinable())
        fontWarmup.join();
    auto main = std::make_unique<MainScreen>(context, &guard);
    if (main->anotherCopyRuns())
        return 0;
    sound.holdUntilReady(context.cues);
    auto splash = std::make_unique<SplashScreen>(context);
    splash->show();
    QCoreApplication::processEvents(); // map the window before painting it
    splash->repaint();
    auto logo = std::make_unique<LogoScreen>(context);
    // The sound system starts where the launcher would otherwise wait: a second into
    // the logo, or once the main screen is painted when the logo was cut short.
    QTimer::singleShot(1000, &sound, &SoundStart::begin);
    if (benchmarkRun())
        QTimer::singleShot(0, logo.get(), &QWidget::close);
    logo->exec();
    logo->hide();
    splash->repaint();
    logo.reset();

    connectGuarded(main.get(), &MainScreen::firstActivated, main.get(), [&splash] {
        if (!splash)
            return;
        splash->hide();
        splash.reset();
    });
    // The screens the menu opens are built right after its first paint, long before a
    // hand can reach a button: the menu shows sooner, and they still open at once.
    MenuScreens screens;
    AfterFirstPaint finishStart([&] {
        if (benchmarkRun())
            reportFirstPaint();
        prefetch.releaseRest();
        screens = makeMenuScreens(context);
        prefetch.end();
        connectMenu(context, *main, screens);
        sound.begin();
        if (benchmarkRun())
            QCoreApplication::quit();
    });
    main->installEventFilter(&finishStart);
    main->show();
    int code = app.exec();

    // Every remaining screen goes before the program ends.
    context.setDocumentOpener(nullptr);
    screens.run.reset();
    screens.briefing.reset();
    screens.install.reset();
    screens.viewer.reset();
    screens.about.reset();
    splash.reset();
    screens.closing.reset();
    main.reset();
    return code;
}

} // namespace launcher::app
