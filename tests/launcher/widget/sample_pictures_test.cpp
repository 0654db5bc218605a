// The sample CD's backgrounds leave room for the texts the screens draw over them: no
// line of a frame, rune or title lies under a label.
#include "launcher/screens/about_screen.h"
#include "launcher/screens/briefing_screen.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/main_screen.h"
#include "launcher/screens/run_screen.h"
#include "launcher/screens/splash_screen.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace launcher::screens;

namespace {

struct TextPlace {
    QString what;
    QRect area;
};

// Where the screen draws text over its picture: its labels as shown, and the briefing's
// scrolling box.
std::vector<TextPlace> textPlaces(const Screen& screen) {
    std::vector<TextPlace> places;
    for (QLabel* label : screen.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(&screen) && !label->text().isEmpty())
            places.push_back({label->text().left(30), label->geometry()});
    if (auto* box = screen.findChild<QWidget*>("box"))
        places.push_back({"the briefing's box", box->geometry()});
    return places;
}

// The sample's backgrounds are horizontal bands that start at the left edge; whatever
// differs from its row's colour there (the frame, a rune, the lettering) was drawn on them.
std::optional<QPoint> firstDrawnPixel(const QImage& picture, QRect area) {
    area &= picture.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, y))
                return QPoint(x, y);
    return std::nullopt;
}

struct InSampleCd {
    InSampleCd() { testsupport::enterSampleCd(); }
};

// The screens as the launcher builds them at start-up, sharing one context.
struct Screens : InSampleCd {
    LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    MainScreen main{context, nullptr};
    InstallScreen install{context};
    RunScreen run{context};
    BriefingScreen briefing{context};
    AboutScreen about{context};
    SplashScreen splash{context};
};

struct Case {
    const char* name;
    const char* picture;
    Screen& (*pick)(Screens&);
};

class SamplePictures : public ::testing::TestWithParam<Case> {};

TEST_P(SamplePictures, LeaveTheTextsOnPlainBackground) {
    Screens screens;
    Screen& screen = GetParam().pick(screens);
    screen.show();
    QCoreApplication::processEvents();
    const QImage picture(GetParam().picture);
    ASSERT_FALSE(picture.isNull()) << GetParam().picture;
    const std::vector<TextPlace> places = textPlaces(screen);
    EXPECT_FALSE(places.empty());
    for (const TextPlace& place : places)
        if (const auto drawn = firstDrawnPixel(picture, place.area))
            ADD_FAILURE() << "\"" << place.what.toStdString() << "\" at (" << place.area.x() << ", "
                          << place.area.y() << ") " << place.area.width() << "x" << place.area.height()
                          << " lies over a line of the picture at (" << drawn->x() << ", " << drawn->y()
                          << ")";
    screen.close();
}

INSTANTIATE_TEST_SUITE_P(
    OnTheSampleCd, SamplePictures,
    ::testing::Values(Case{"About", "images/fview.bmp", [](Screens& s) -> Screen& { return s.about; }},
                      Case{"Install", "images/fview.bmp", [](Screens& s) -> Screen& { return s.install; }},
                      Case{"Run", "images/fview.bmp", [](Screens& s) -> Screen& { return s.run; }},
                      Case{"Briefing", "images/fbrief.bmp", [](Screens& s) -> Screen& { return s.briefing; }},
                      Case{"Splash", "images/fsplash.bmp", [](Screens& s) -> Screen& { return s.splash; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
