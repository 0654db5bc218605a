#include "launcher/core/quake/level_start.h"

#include "launcher/core/settings/settings.h"
#include "tests/launcher/core/fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace launcher::core {
namespace {

using namespace testing;
using Strings = std::vector<std::string>;

// A Quake folder with its own quake.exe, a level recorded as installed, and nothing of the
// machine's looked at: no home, no PATH, an empty system.
class LevelStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeQuake(dir.path() / "quake");
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString("Plain", "LevelFileName", "pl1");
        store.release();
    }
    quake::LevelStart start(const std::string& given, quake::ProgramStart program = common::startWatched) {
        return {{settings, {}, "Ready", UserPlaces{"", "", dir.path() / "sys", "", ""}},
                currentQuakeDir,
                given,
                "Plain",
                {"-nosound"},
                std::move(program)};
    }

    TempDir dir;
    fs::path settings = dir.path() / "Grimvale.ini";
    std::string currentQuakeDir;
    RecordingFeedback ui;
};

TEST_F(LevelStartTest, StartsTheRecordedMapAndTellsEachStep) {
    common::LaunchRequest asked;
    quake::LevelStart s = start(dir.folder("quake"), [&](const common::LaunchRequest& request) {
        asked = request;
        return common::startWatched({"/bin/true", {}, {}});
    });
    quake::LevelStartResult result = quake::startLevel(s, ui);
    EXPECT_EQ(result.outcome, quake::LevelStartOutcome::started);
    ASSERT_TRUE(result.started.program);
    EXPECT_EQ(asked.arguments, (Strings{"-game", "grimvale", "-nosound", "+map", "pl1"}));
    EXPECT_EQ(ui.statuses, (Strings{"Ready \x97 quake.exe", "Running Quake", ""}));
    EXPECT_EQ(ui.cues, Strings{"guncock.wav"});
    EXPECT_EQ(ui.position, 0);
    EXPECT_EQ(currentQuakeDir, dir.folder("quake")) << "the folder of a start is kept for the run";
}

// What does not start comes back to the caller to tell; the folder of this run changes
// only once Quake is about to start.
TEST_F(LevelStartTest, WhatDoesNotStartIsAnOutcome) {
    quake::LevelStart refused = start(dir.folder("quake"), [](const common::LaunchRequest&) {
        return common::WatchedStart{nullptr, "no permission"};
    });
    quake::LevelStartResult notStarted = quake::startLevel(refused, ui);
    EXPECT_EQ(notStarted.outcome, quake::LevelStartOutcome::notStarted);
    EXPECT_EQ(notStarted.started.error, "no permission");
    EXPECT_EQ(ui.status(), "");

    currentQuakeDir.clear();
    quake::LevelStart none = start("");
    EXPECT_EQ(quake::startLevel(none, ui).outcome, quake::LevelStartOutcome::noQuake);
    EXPECT_EQ(ui.status(), "Ready");
    EXPECT_EQ(currentQuakeDir, "");

    fs::remove(dir.path() / "quake" / "quake.exe");
    writeFile(dir.path() / "quake" / "id1" / "pak0.pak", "PACK");
    quake::LevelStart noEngine = start(dir.folder("quake"));
    quake::LevelStartResult result = quake::startLevel(noEngine, ui);
    EXPECT_EQ(result.outcome, quake::LevelStartOutcome::noEngine);
    EXPECT_EQ(ui.status(), "Ready \x97 no Quake engine found");
    EXPECT_EQ(currentQuakeDir, "");
    EXPECT_EQ(ui.cues, Strings{"guncock.wav"}) << "a cue without a start";

    quake::LevelStart notQuake = start(dir.folder("sys"));
    EXPECT_THROW(quake::startLevel(notQuake, ui), std::runtime_error);
}

} // namespace
} // namespace launcher::core
