#include "launcher/core/settings.h"
#include "launcher/image_button.h"
#include "launcher/install_screen.h"
#include "launcher/level_list.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"
#include "tests/launcher/widget/reports.h"
#include "tests/support/sample_cd.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace launcher;

namespace {

constexpr uint64_t kPlenty = 1ull << 40;

// A fresh Quake folder per test, the sample CD current, an empty settings store.
class InstallScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::enterSampleCd();
        testsupport::reports().clear();
        quake = testsupport::makeTempDir("quake");
        fs::create_directories(quake / "id1");
        std::ofstream(quake / "quake.exe") << "#!/bin/sh\n";
        main = std::make_unique<TfMain>(nullptr);
        fMain = main.get();
        fMain->CurrentQuakeDir = quake.string() + "/";
        install = std::make_unique<TfInstall>();
        fInstall = install.get();
        install->freeSpace = [](const std::string&) { return std::optional<uint64_t>(kPlenty); };
        install->show();
    }
    void TearDown() override {
        fInstall = nullptr;
        fMain = nullptr;
    }
    static QStringList titles(const LevelList* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void select(LevelList* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    bool installed(const char* map) const {
        return fs::exists(quake / "Grimvale" / "maps" / (std::string(map) + ".bsp"));
    }

    fs::path quake;
    std::unique_ptr<TfMain> main;
    std::unique_ptr<TfInstall> install;
};

const QStringList kAll = {"Gatehouse",      "Harrow Mill",   "Low Cray, the Chapel",
                          "Marsh Lanterns", "Night Railway", "Workings"};

TEST_F(InstallScreenTest, StartsWithEveryLevelAvailableAndTheFirstShown) {
    EXPECT_EQ(titles(install->lbAvailable), kAll);
    EXPECT_TRUE(titles(install->lbInstalled).isEmpty());
    EXPECT_EQ(install->lStatus->text(), "Ready");
    EXPECT_EQ(install->mAuthor->toPlainText(), "The Corvantis level team");
}

TEST_F(InstallScreenTest, InstallSelectedGoesOnPastALevelWithoutRoom) {
    int calls = 0;
    install->freeSpace = [&](const std::string&) {
        return std::optional<uint64_t>(++calls == 2 ? 0 : kPlenty);
    };
    select(install->lbAvailable, {0, 1, 2});
    install->Image1Click();
    EXPECT_EQ(titles(install->lbInstalled), (QStringList{"Gatehouse", "Low Cray, the Chapel"}));
    EXPECT_EQ(titles(install->lbAvailable),
              (QStringList{"Harrow Mill", "Marsh Lanterns", "Night Railway", "Workings"}));
    EXPECT_TRUE(install->lbAvailable->selectedItems().isEmpty());
    EXPECT_TRUE(installed("gv6"));
    EXPECT_FALSE(installed("gv1"));
    EXPECT_TRUE(installed("gv3"));
    EXPECT_EQ(install->lStatus->text(), "");
}

TEST_F(InstallScreenTest, InstallAllStopsAtTheFirstLevelWithoutRoom) {
    install->freeSpace = [](const std::string&) { return std::optional<uint64_t>(0); };
    install->Image2Click();
    EXPECT_EQ(titles(install->lbAvailable), kAll);
    EXPECT_TRUE(titles(install->lbInstalled).isEmpty());
    EXPECT_EQ(install->lStatus->text(), "Insufficient disk space");
}

TEST_F(InstallScreenTest, InstallAllThenUninstallSelectedThenUninstallAll) {
    install->Image2Click();
    EXPECT_EQ(titles(install->lbInstalled), kAll);
    EXPECT_TRUE(installed("gv5"));
    select(install->lbInstalled, {1, 3});
    install->Image3Click();
    EXPECT_EQ(titles(install->lbAvailable), (QStringList{"Harrow Mill", "Marsh Lanterns"}));
    EXPECT_FALSE(installed("gv1"));
    EXPECT_TRUE(installed("gv6"));
    install->Image7Click();
    EXPECT_EQ(titles(install->lbAvailable), kAll);
    EXPECT_TRUE(titles(install->lbInstalled).isEmpty());
    EXPECT_FALSE(installed("gv6"));
    auto store = core::SettingsStore::open();
    EXPECT_EQ(store.sections().size(), 1u); // "Main" alone
}

TEST_F(InstallScreenTest, DropsComeOnlyFromThePartnerAndMoveEverySelectedEntry) {
    EXPECT_FALSE(install->lbAvailable->acceptsDropFrom(install->lbAvailable));
    EXPECT_TRUE(install->lbInstalled->acceptsDropFrom(install->lbAvailable));
    EXPECT_FALSE(install->lbInstalled->acceptsDropFrom(main.get()));
    select(install->lbAvailable, {2, 4});
    emit install->lbInstalled->droppedFromPartner();
    EXPECT_EQ(titles(install->lbInstalled), (QStringList{"Low Cray, the Chapel", "Night Railway"}));
    select(install->lbInstalled, {0, 1});
    emit install->lbAvailable->droppedFromPartner();
    EXPECT_EQ(titles(install->lbAvailable), kAll);
}

TEST_F(InstallScreenTest, ClickOnALevelShowsItsDetailsAndAnEmptyAreaOnlySounds) {
    LevelList* list = install->lbAvailable;
    QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(fMain->mediaPlayer().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(install->mAuthor->toPlainText(), "Mara Quill\nmara@corvantis.example");
    install->lbInstalled->setCurrentItem(nullptr);
    fMain->PlayCue("guncock.wav");
    QTest::mouseClick(install->lbInstalled->viewport(), Qt::LeftButton, {}, {50, 200});
    EXPECT_EQ(fMain->mediaPlayer().fileName(), "sounds\\ric3.wav");
    EXPECT_EQ(install->mAuthor->toPlainText(), "Mara Quill\nmara@corvantis.example");
}

TEST_F(InstallScreenTest, ArrowButtonsShowTheirPressedHalf) {
    ImageButton* arrow = install->arrows[0];
    QImage released = arrow->picture().toImage();
    QTest::mousePress(arrow, Qt::LeftButton, {}, {5, 5});
    QImage pressed = arrow->picture().toImage();
    EXPECT_EQ(pressed.copy(0, 0, 27, 27), released.copy(27, 0, 27, 27));
    QTest::mouseRelease(arrow, Qt::LeftButton, {}, {200, 5}); // off the button: no install
    EXPECT_EQ(arrow->picture().toImage(), released);
    EXPECT_TRUE(titles(install->lbInstalled).isEmpty());
}

} // namespace
