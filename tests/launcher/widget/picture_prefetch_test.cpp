#include "launcher/app/picture_prefetch.h"
#include "launcher/app/startup.h"
#include "launcher/screens/about_screen.h"
#include "launcher/screens/briefing_screen.h"
#include "launcher/screens/closing_screen.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/logo_screen.h"
#include "launcher/screens/main_screen.h"
#include "launcher/screens/run_screen.h"
#include "launcher/screens/splash_screen.h"
#include "launcher/screens/viewer_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace launcher::app;
using namespace launcher::screens;

namespace {

// The sample CD the prefetches read, alive for the whole test program.
const common::medium::Medium& sampleCd() {
    static const auto medium = testsupport::sampleMedium();
    return *medium;
}

// A context whose pictures come from the prefetch.
struct UsingPrefetch {
    explicit UsingPrefetch(PicturePrefetch& prefetch) { context.setPictureSource(&prefetch); }
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
};

QImage readDirectly(const fs::path& file) {
    QImage image(QString::fromStdString(file.string()));
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

TEST(PicturePrefetch, EveryPictureOfTheStartUpIsOnTheList) {
    testsupport::enterSampleCd();
    testsupport::reports().clear();
    PicturePrefetch prefetch(sampleCd(), startupPictures());
    UsingPrefetch using_(prefetch);
    // The screens in start-up order, as the launcher builds them.
    LauncherContext& context = using_.context;
    MainScreen main(context, nullptr);
    {
        SplashScreen splash(context);
        ClosingScreen closing(context);
        LogoScreen logo(context);
        AboutScreen about(context);
        ViewerScreen view(context);
        InstallScreen install(context);
        BriefingScreen brief(context);
        RunScreen run(context);
    }
    EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
    EXPECT_EQ(prefetch.unlisted(), std::vector<std::string>{});
}

TEST(PicturePrefetch, GivesTheSamePicturesAsReadingThemWhateverTheAskingOrder) {
    testsupport::enterSampleCd();
    std::vector<PicturePrefetch::Request> requests = startupPictures();
    PicturePrefetch prefetch(sampleCd(), requests);
    // From the back, so the asker decodes what the worker has not reached yet.
    std::reverse(requests.begin(), requests.end());
    for (const PicturePrefetch::Request& request : requests) {
        std::optional<Picture> picture = prefetch.take(request.dataName);
        ASSERT_TRUE(picture.has_value()) << request.dataName;
        std::string file = request.dataName;
        std::replace(file.begin(), file.end(), '\\', '/');
        EXPECT_EQ(picture->pixmap().toImage(), readDirectly(file)) << request.dataName;
    }
    EXPECT_EQ(prefetch.take("images\\fmain.bmp")->pixmap().cacheKey(),
              prefetch.take("images\\fmain.bmp")->pixmap().cacheKey());
}

TEST(PicturePrefetch, OnlyThePicturesOfTheFirstScreensAreExpandedAtStartUp) {
    std::vector<std::string> expanded;
    for (const PicturePrefetch::Request& request : startupPictures())
        if (request.expand)
            expanded.push_back(request.dataName);
    EXPECT_EQ(expanded.size(), 17u); // main screen and its 14 faces, splash, logo
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), "images\\fview.bmp"), 0);
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), "images\\fbrief.bmp"), 0);
}

TEST(PicturePrefetch, ScreensNamingOnePictureShareOneExpansion) {
    testsupport::enterSampleCd();
    PicturePrefetch prefetch(sampleCd(), startupPictures());
    UsingPrefetch using_(prefetch);
    Picture first = using_.context.loadPicture("images\\fview.bmp");
    Picture second = using_.context.loadPicture("images\\fview.bmp");
    EXPECT_FALSE(first.isExpanded());
    EXPECT_EQ(first.size(), QSize(640, 480));
    EXPECT_EQ(second.pixmap().cacheKey(), first.pixmap().cacheKey());
}

TEST(PicturePrefetch, DecodesTheBmpKindsAsQtReadsThem) {
    const fs::path suite = fs::path(GRIMVALE_TESTDATA) / "bmpsuite" / "g";
    if (!fs::is_directory(suite))
        GTEST_SKIP() << "bmpsuite not found at " << suite;
    const common::medium::FolderMedium medium(suite);
    for (const char* name : {"pal1.bmp", "pal4.bmp", "pal4rle.bmp", "pal8.bmp", "pal8rle.bmp", "pal8os2.bmp",
                             "rgb16.bmp", "rgb24.bmp", "rgb32.bmp", "pal8topdown.bmp"}) {
        if (!fs::exists(suite / name))
            continue;
        QImage decoded = decodeCdPicture(medium, name);
        EXPECT_FALSE(decoded.isNull()) << name;
        EXPECT_EQ(decoded, readDirectly(suite / name)) << name;
        // Expanded when first drawn, the picture comes out the same.
        EXPECT_EQ(Picture(readCdPicture(medium, name)).pixmap().toImage(), decoded) << name;
    }
}

TEST(PicturePrefetch, AMissingPictureIsReportedWithItsNameAsWritten) {
    testsupport::enterSampleCd();
    fs::path moved = testsupport::makeTempDir("moved") / "fmain.bmp";
    fs::rename("images/fmain.bmp", moved);
    testsupport::reports().clear();
    {
        PicturePrefetch prefetch(sampleCd(), startupPictures());
        UsingPrefetch using_(prefetch);
        MainScreen main(using_.context, nullptr);
        EXPECT_EQ(using_.context.versionText, "");
    }
    fs::rename(moved, "images/fmain.bmp");
    EXPECT_EQ(testsupport::reports(), QStringList{"Cannot open file images\\fmain.bmp."});
}

TEST(PicturePrefetch, ANameNotOnTheListIsLeftToTheAsker) {
    testsupport::enterSampleCd();
    PicturePrefetch prefetch(sampleCd(), {{"images\\fmain.bmp", true}});
    EXPECT_FALSE(prefetch.take("images\\fview.bmp").has_value());
    EXPECT_EQ(prefetch.unlisted(), std::vector<std::string>{"images\\fview.bmp"});
    UsingPrefetch using_(prefetch);
    EXPECT_FALSE(using_.context.loadPicture("images\\fview.bmp").isNull());
}

// Counts the files opened in a folder, as the kernel sees them opened.
class OpenCounter {
  public:
    explicit OpenCounter(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { ::close(fd_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The files opened since the last call (the folder's own listing not counted). Read
    // each time: the kernel merges an event into an unread one just like it.
    int take() {
        int files = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    ++files;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return files;
    }

  private:
    int fd_;
};

TEST(PicturePrefetch, EndsAtOnceWhenDroppedUnused) {
    testsupport::enterSampleCd();
    std::vector<PicturePrefetch::Request> requests;
    for (const PicturePrefetch::Request& request : startupPictures())
        if (request.dataName.starts_with("images\\"))
            requests.push_back(request);
    ASSERT_GT(requests.size(), 20u);
    OpenCounter opened("images");
    // Dropped as soon as made, the worker stops before the next picture: at most the one
    // it had in hand when told is read. One that went on would read the whole list.
    constexpr int kRounds = 20;
    int total = 0;
    for (int i = 0; i < kRounds; ++i) {
        { PicturePrefetch prefetch(sampleCd(), requests); }
        total += opened.take();
    }
    // The worker may have reached a picture or two before the stop on a loaded machine.
    EXPECT_LT(total, kRounds * static_cast<int>(requests.size()) / 4) << total << " pictures read";
    // The counter sees the reads it must: all of them when the prefetch is used.
    {
        PicturePrefetch prefetch(sampleCd(), requests);
        for (const PicturePrefetch::Request& request : requests)
            prefetch.take(request.dataName);
    }
    EXPECT_GE(opened.take(), static_cast<int>(requests.size()));
}

// Files opened within `within`, counting until `enough` are seen.
int openedWithin(OpenCounter& opened, std::chrono::milliseconds within, int enough) {
    int files = 0;
    const auto end = std::chrono::steady_clock::now() + within;
    while (files < enough && std::chrono::steady_clock::now() < end) {
        files += opened.take();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return files;
}

TEST(PicturePrefetch, LeavesThePicturesNotDrawnSoonUntilReleased) {
    testsupport::enterSampleCd();
    OpenCounter opened("images");
    PicturePrefetch prefetch(sampleCd(), {{"images\\fmain.bmp", true}, {"images\\fview.bmp", false}});
    ASSERT_FALSE(prefetch.take("images\\fmain.bmp")->isNull());
    // A worker that went on would open the second picture within moments.
    EXPECT_EQ(openedWithin(opened, std::chrono::milliseconds(300), 2), 1);
    prefetch.releaseRest();
    EXPECT_EQ(openedWithin(opened, std::chrono::seconds(10), 1), 1);
    EXPECT_FALSE(prefetch.take("images\\fview.bmp")->isNull());
    EXPECT_EQ(opened.take(), 0); // the worker's picture, not read again
}

} // namespace
