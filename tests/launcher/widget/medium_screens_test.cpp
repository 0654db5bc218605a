// The screens read the CD only through its medium: with the sample CD's files in memory (as
// a disc image holds them, with no path on disk) and the current folder elsewhere, the
// pictures, cues, tips, briefing and documents are all found.
#include "common/cp1252.h"
#include "launcher/core/documents/briefing.h"
#include "launcher/screens/briefing_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/splash_screen.h"
#include "launcher/screens/viewer_screen.h"
#include "tests/launcher/core/fixtures.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QLabel>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace launcher::screens;

namespace {

class ScreensOnAMemoryMedium : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::enterSampleCd(); // empties the settings
        saved_ = fs::current_path();
        fs::current_path(testsupport::makeTempDir("elsewhere"));
    }
    void TearDown() override { fs::current_path(saved_); }

    const fs::path sample = testsupport::sampleRoot() / "cd";
    std::shared_ptr<testsupport::MemoryMedium> medium = launcher::core::testing::memoryMediumOf(sample);
    LauncherContext context{testsupport::launcherPlaces(), medium};

  private:
    fs::path saved_;
};

TEST_F(ScreensOnAMemoryMedium, PicturesAreThoseOfTheFolder) {
    const common::medium::FolderMedium folder(sample);
    for (const char* name : {"images\\fmain.bmp", "IMAGES\\FBRIEF.BMP", "logo.bmp"}) {
        SCOPED_TRACE(name);
        const QImage shown = context.loadPicture(name).pixmap().toImage();
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(shown, Picture(readCdPicture(folder, name)).pixmap().toImage());
    }
}

// A picture the medium cannot read is reported as a missing one is, by its name as written.
TEST_F(ScreensOnAMemoryMedium, APictureTheMediumFailsToReadIsReportedByName) {
    medium->damaged.insert("images/fbrief.bmp");
    try {
        context.loadPicture("images\\fbrief.bmp");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot open file images\\fbrief.bmp");
    }
}

TEST_F(ScreensOnAMemoryMedium, CuesAreFoundAndPlayed) {
    context.playCue("ric3.wav");
    EXPECT_EQ(context.cues.player().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(context.cues.player().openCount(), 1);
    EXPECT_GT(context.cues.player().length(), 0u);
}

TEST_F(ScreensOnAMemoryMedium, TipBriefingAndDocumentAreRead) {
    const std::string tips = launcher::core::testing::readFile(sample / "text" / "tips.txt");
    SplashScreen splash(context);
    splash.show();
    const std::string tip = common::toCp1252(splash.tipLabel()->text());
    EXPECT_FALSE(tip.empty());
    EXPECT_NE(("\r\n" + tips).find("\r\n" + tip + "\r\n"), std::string::npos) << tip;
    splash.hide();

    BriefingScreen briefing(context);
    briefing.show();
    EXPECT_GT(briefing.lineCount(), std::size_t(launcher::core::documents::briefing::LeadingEmptyLines));
    briefing.hide();

    ViewerScreen viewer(context);
    viewer.setDocumentFile("text\\websites.txt");
    viewer.show();
    EXPECT_FALSE(viewer.text()->toPlainText().isEmpty());
    viewer.hide();
}

} // namespace
