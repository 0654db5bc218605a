#include "launcher/screens.h"

#include "launcher/about_screen.h"
#include "launcher/application.h"
#include "launcher/brief_screen.h"
#include "launcher/close_screen.h"
#include "launcher/install_screen.h"
#include "launcher/logo_screen.h"
#include "launcher/main_screen.h"
#include "launcher/picture_prefetch.h"
#include "launcher/run_screen.h"
#include "launcher/single_instance.h"
#include "launcher/sound_start.h"
#include "launcher/splash_screen.h"
#include "launcher/view_screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace launcher {

TfMain* fMain = nullptr;
TfSplash* fSplash = nullptr;
TfClose* fClose = nullptr;
TfLogo* fLogo = nullptr;
TfAbout* fAbout = nullptr;
TfView* fView = nullptr;
TfInstall* fInstall = nullptr;
TfBrief* fBrief = nullptr;
TfRun* fRun = nullptr;

namespace {

// Creates a screen, points its program-wide reference at it, and keeps it alive.
template <typename T, typename... Args> std::unique_ptr<T> create(T*& reference, Args&&... args) {
    auto screen = std::make_unique<T>(std::forward<Args>(args)...);
    reference = screen.get();
    return screen;
}

// Clears the reference before the screen goes, so no later step can reach it.
template <typename T> void destroy(std::unique_ptr<T>& screen, T*& reference) {
    reference = nullptr;
    screen.reset();
}

} // namespace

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

// Prints the wall clock of the main screen's first paint, then ends the program; the
// benchmark subtracts the process's start from it, so the teardown is not counted.
void reportFirstPaintAndQuit() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first-paint %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    QCoreApplication::quit();
}

// Screens take their pictures from a prefetch while it lasts.
class PrefetchScope {
  public:
    explicit PrefetchScope(std::vector<PicturePrefetch::Request> requests)
        : prefetch_(std::make_unique<PicturePrefetch>(std::move(requests))) {
        Screen::usePrefetch(prefetch_.get());
    }
    ~PrefetchScope() { end(); }
    PrefetchScope(const PrefetchScope&) = delete;
    PrefetchScope& operator=(const PrefetchScope&) = delete;
    void end() {
        Screen::usePrefetch(nullptr);
        prefetch_.reset();
    }

  private:
    std::unique_ptr<PicturePrefetch> prefetch_;
};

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
    requests.push_back({"images\\fdemo.bmp", !drawn});
    requests.push_back({"logo.bmp", drawn});
    for (const char* name :
         {"images\\fview.bmp", "images\\fbfmain.bmp", "images\\fbnmain.bmp", "images\\bright.bmp",
          "images\\b2right.bmp", "images\\bleft.bmp", "images\\b2left.bmp", "images\\fbrief.bmp",
          "images\\fbfruns.bmp", "images\\fbnruns.bmp"})
        requests.push_back({name, !drawn});
    return requests;
}

int runLauncher(Application& app) {
    // The pictures decode on the second core while this one builds the screens.
    PrefetchScope prefetch(startupPictures());
    SingleInstance guard;
    SoundStart sound;
    auto main = create(fMain, &guard);
    if (fMain->anotherCopyRuns())
        return 0;
    fMain->waitForSound(&sound);
    auto splash = create(fSplash);
    auto closing = create(fClose);
    fSplash->show();
    QCoreApplication::processEvents(); // map the window before painting it
    fSplash->repaint();
    auto logo = create(fLogo);
    // The sound system starts where the launcher would otherwise wait: a second into
    // the logo, or once the main screen is painted when the logo was cut short.
    QTimer::singleShot(1000, &sound, &SoundStart::begin);
    if (benchmarkRun())
        QTimer::singleShot(0, fLogo, &QWidget::close);
    fLogo->exec();
    fLogo->hide();
    fSplash->repaint();
    destroy(logo, fLogo);
    auto about = create(fAbout);
    auto view = create(fView);
    auto install = create(fInstall);
    auto brief = create(fBrief);
    auto run = create(fRun);
    prefetch.end();

    QObject::connect(fMain, &TfMain::firstActivated, fMain, [&splash] {
        if (!fSplash)
            return;
        fSplash->hide();
        destroy(splash, fSplash);
    });
    AfterFirstPaint startSound([&sound] { sound.begin(); });
    fMain->installEventFilter(&startSound);
    AfterFirstPaint quitAtFirstPaint(reportFirstPaintAndQuit);
    if (benchmarkRun())
        fMain->installEventFilter(&quitAtFirstPaint);
    fMain->show();
    int code = app.exec();

    // Every remaining screen goes before the program ends.
    destroy(run, fRun);
    destroy(brief, fBrief);
    destroy(install, fInstall);
    destroy(view, fView);
    destroy(about, fAbout);
    destroy(splash, fSplash);
    destroy(closing, fClose);
    destroy(main, fMain);
    return code;
}

} // namespace launcher
