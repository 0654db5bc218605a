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
#include "tests/support/sample_cd.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace launcher::app;
using namespace launcher::screens;

namespace {

// A context whose pictures come from the prefetch.
struct UsingPrefetch {
    explicit UsingPrefetch(PicturePrefetch& prefetch) { context.setPictureSource(&prefetch); }
    LauncherContext context;
};

QImage readDirectly(const fs::path& file) {
    QImage image(QString::fromStdString(file.string()));
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

TEST(PicturePrefetch, EveryPictureOfTheStartUpIsOnTheList) {
    testsupport::enterSampleCd();
    testsupport::reports().clear();
    PicturePrefetch prefetch(startupPictures());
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
    PicturePrefetch prefetch(requests);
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
    PicturePrefetch prefetch(startupPictures());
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
    fs::current_path(suite);
    for (const char* name : {"pal1.bmp", "pal4.bmp", "pal4rle.bmp", "pal8.bmp", "pal8rle.bmp", "pal8os2.bmp",
                             "rgb16.bmp", "rgb24.bmp", "rgb32.bmp", "pal8topdown.bmp"}) {
        if (!fs::exists(name))
            continue;
        QImage decoded = decodeCdPicture(name);
        EXPECT_FALSE(decoded.isNull()) << name;
        EXPECT_EQ(decoded, readDirectly(name)) << name;
        // Expanded when first drawn, the picture comes out the same.
        EXPECT_EQ(Picture(readCdPicture(name)).pixmap().toImage(), decoded) << name;
    }
}

TEST(PicturePrefetch, AMissingPictureIsReportedWithItsNameAsWritten) {
    testsupport::enterSampleCd();
    fs::path moved = testsupport::makeTempDir("moved") / "fmain.bmp";
    fs::rename("images/fmain.bmp", moved);
    testsupport::reports().clear();
    {
        PicturePrefetch prefetch(startupPictures());
        UsingPrefetch using_(prefetch);
        MainScreen main(using_.context, nullptr);
        EXPECT_EQ(using_.context.versionText, "");
    }
    fs::rename(moved, "images/fmain.bmp");
    EXPECT_EQ(testsupport::reports(), QStringList{"Cannot open file images\\fmain.bmp."});
}

TEST(PicturePrefetch, ANameNotOnTheListIsLeftToTheAsker) {
    testsupport::enterSampleCd();
    PicturePrefetch prefetch({{"images\\fmain.bmp", true}});
    EXPECT_FALSE(prefetch.take("images\\fview.bmp").has_value());
    EXPECT_EQ(prefetch.unlisted(), std::vector<std::string>{"images\\fview.bmp"});
    UsingPrefetch using_(prefetch);
    EXPECT_FALSE(using_.context.loadPicture("images\\fview.bmp").isNull());
}

TEST(PicturePrefetch, EndsAtOnceWhenDroppedUnused) {
    testsupport::enterSampleCd();
    for (int i = 0; i < 20; ++i)
        PicturePrefetch prefetch(startupPictures());
}

} // namespace
