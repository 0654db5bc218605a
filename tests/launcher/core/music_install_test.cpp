/*
 * Follows the CD's music through installs and uninstalls of levels. The fixture pairs a catalogue
 * read from a real folder with an AudioMedium for the tracks, and both reach the installer through
 * one setup. Music is shared: the first level brings it, later ones reuse what is whole, and the
 * last uninstall removes it. The tests judge this by the files on disk, the records in the
 * settings file and the number of times each track was opened.
 */
#include "common/medium/folder_medium.h"
#include "launcher/core/install/installer.h"
#include "launcher/core/install/level_records.h"
#include "launcher/core/music/music_install.h"

#include "fixtures.h"
#include "launcher/core/settings/settings.h"
#include "music_fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Strings = std::vector<std::string>;

// Two levels of a CD with two audio tracks (the second pre-emphasised) installed into a
// Quake folder, the CD a disc image.
class MusicInstall : public ::testing::Test {
  protected:
    // Declared first because the paths below are built from it, and members are initialised in the
    // order of their declaration.
    TempDir dir;
    fs::path cd = dir.path() / "cd";
    fs::path quake = dir.path() / "games" / "quake";
    fs::path settings = dir.path() / "Grimvale.ini";
    StoppingFeedback ui;
    RecordingView view;
    catalogue::Catalogue catalogue{std::make_shared<common::medium::FolderMedium>(cd)};
    std::string currentQuakeDir;
    AudioMedium medium;
    // Comes after the members it is built from. Tests change `ui` and `medium` later, and the
    // installs see those changes.
    install::InstallSetup setup{catalogue,
                                view,
                                ui,
                                currentQuakeDir,
                                {settings, {dir.folder("games")}, ""},
                                [](const std::string&) { return std::optional<uint64_t>(uint64_t(1) << 40); },
                                &medium};

    void SetUp() override {
        writeFile(cd / "levels.csv", "Title,Directory,DirSize,LevelName\r\n"
                                     "One,One,10,one1\r\n"
                                     "Two,Two,10,two1\r\n");
        writeFile(cd / "levels" / "One" / "one1.bsp", "one");
        writeFile(cd / "levels" / "Two" / "two1.bsp", "two");
        makeQuake(quake);
        // Only now are the CSV and the level files in place for the catalogue to read.
        catalogue.loadLevels("levels", settings, view);
        ASSERT_TRUE(catalogue.loaded());
        medium.addTrack(2, toneSamples(440, 0.5, 44100));
        // Flagged as pre-emphasised, so both kinds of track go through each install.
        medium.addTrack(3, toneSamples(1000, 0.5, 30000), true);
    }
    // Without a name the path ends in a separator. Its parent_path() is then the music folder
    // itself, not the folder above it, and the folder record is compared with that.
    fs::path music(const std::string& name = {}) const { return quake / "Grimvale" / "music" / name; }
    Strings records(std::string_view kind) const {
        // The store is opened anew on each call, so the tests see what was written to disk and not
        // a copy in memory.
        return install::recordRun(settings::SettingsStore::open(settings), install::kMusicSection, kind);
    }
    Strings namesInMusic() const {
        Strings names;
        for (const std::string& file : filesBelow(music()))
            names.push_back(fs::path(file).filename().string());
        return names;
    }
    bool hasMusicSection() const {
        const settings::SettingsStore store = settings::SettingsStore::open(settings);
        return std::any_of(store.sections().begin(), store.sections().end(),
                           [](const auto& s) { return s.name == install::kMusicSection; });
    }
    std::optional<std::string> summary() const {
        return music::musicSummary(medium, settings::SettingsStore::open(settings));
    }
};

TEST_F(MusicInstall, FirstLevelEncodesSecondDoesNotLastUninstallRemoves) {
    ASSERT_TRUE(install::install(setup, "One"));
    EXPECT_EQ(ui.status(), "");
    EXPECT_EQ(namesInMusic(), (Strings{"track02.ogg", "track03.ogg"}));
    EXPECT_EQ(readFile(music("track02.ogg")).substr(0, 4), "OggS");
    EXPECT_EQ(records(install::kFileRecord),
              (Strings{music("track02.ogg").string(), music("track03.ogg").string()}));
    EXPECT_EQ(records(install::kFolderRecord), (Strings{music().parent_path().string()}));
    EXPECT_EQ(summary(), "Music: installed (2 tracks)");
    // One opening per track; the map is compared again after the second level to show that nothing
    // was encoded twice.
    EXPECT_EQ((std::map<int, int>{{2, 1}, {3, 1}}), medium.opened);

    ASSERT_TRUE(install::install(setup, "Two"));
    EXPECT_EQ((std::map<int, int>{{2, 1}, {3, 1}}), medium.opened) << "encoded again";

    ASSERT_TRUE(install::uninstall(setup, "One"));
    // Uninstalling a level takes the music along only when no other installed level is left.
    EXPECT_EQ(namesInMusic(), (Strings{"track02.ogg", "track03.ogg"})) << "Two still needs them";
    EXPECT_TRUE(hasMusicSection());

    ASSERT_TRUE(install::uninstall(setup, "Two"));
    EXPECT_FALSE(fs::exists(music())) << "the folder the install made goes too";
    EXPECT_FALSE(hasMusicSection());
    EXPECT_EQ(summary(), "Music: not installed");
}

// A file of the music gone (the player deleted it) is encoded again, and only it.
TEST_F(MusicInstall, OnlyWhatIsNotWholeIsEncodedAgain) {
    ASSERT_TRUE(install::install(setup, "One"));
    // The record of track 3 stays behind, so the next install must look at the file itself and not
    // just at its record.
    fs::remove(music("track03.ogg"));
    EXPECT_EQ(summary(), "Music: 1 of 2 tracks installed");
    ASSERT_TRUE(install::install(setup, "Two"));
    EXPECT_EQ((std::map<int, int>{{2, 1}, {3, 2}}), medium.opened);
    // Still two records: encoding track 3 again must not add a second one for the same path.
    EXPECT_EQ(records(install::kFileRecord),
              (Strings{music("track02.ogg").string(), music("track03.ogg").string()}));
    EXPECT_TRUE(fs::exists(music("track03.ogg")));
}

// The player's own music folder is neither recorded nor removed, nor is anything in it.
TEST_F(MusicInstall, APlayersMusicFolderStaysWithWhatItHeld) {
    // The folder exists before the install. It therefore gets no folder record, and the uninstall
    // has no ground to remove it.
    writeFile(music("mine.ogg"), "mine");
    ASSERT_TRUE(install::install(setup, "One"));
    EXPECT_TRUE(records(install::kFolderRecord).empty());
    ASSERT_TRUE(install::uninstall(setup, "One"));
    EXPECT_EQ(namesInMusic(), (Strings{"mine.ogg"}));
    EXPECT_FALSE(hasMusicSection());
}

// The music's section is no level's: a catalogue title that names it is refused.
TEST_F(MusicInstall, ATitleNamingTheMusicSectionIsRefused) {
    ASSERT_TRUE(install::install(setup, "One"));
    // Case makes no difference to the match, but spacing does: "CD  Music" with two spaces is an
    // ordinary title.
    for (const std::string title : {"CD Music", "cd music", "CD MUSIC"}) {
        SCOPED_TRACE(title);
        EXPECT_FALSE(install::isLevelTitle(title));
        EXPECT_THROW(install::install(setup, title), install::InstallError);
        EXPECT_THROW(install::uninstall(setup, title), install::InstallError);
        // The refusals must come before anything is written: an uninstall that took the music's
        // section for a level's would lose these two records.
        EXPECT_EQ(records(install::kFileRecord).size(), 2u);
    }
    for (const std::string title : {"CD Musics", "Music", "CD  Music"})
        EXPECT_TRUE(install::isLevelTitle(title)) << title;
}

// Stopped while encoding, the install is taken back whole: no music file, half-written or
// not, no record, and the level not installed.
TEST_F(MusicInstall, AStopLeavesNoMusicNorItsRecord) {
    for (const int stoppedIn : {2, 3}) { // the first track, the second
        SCOPED_TRACE(stoppedIn);
        // The counts of the previous round would otherwise trigger the stop before this round
        // opened a track.
        medium.opened.clear();
        // The stop comes once the given track has been opened. With 3, track 2 is already encoded,
        // so the rollback has to remove a finished file as well as a partial one.
        ui.when = [&] { return medium.opened.count(stoppedIn) > 0; };
        EXPECT_FALSE(install::install(setup, "One"));
        // A stop in track 2 must end the work there, without track 3 being opened.
        EXPECT_EQ(medium.opened.count(3) > 0, stoppedIn == 3);
        EXPECT_EQ(ui.status(), kStoppedStatus);
        EXPECT_FALSE(fs::exists(music())) << ::testing::PrintToString(namesInMusic());
        EXPECT_FALSE(hasMusicSection());
        EXPECT_TRUE(settings::SettingsStore::open(settings).readString("One", "LevelFileName").empty());
        // The level's map is taken back too, not the music alone.
        EXPECT_FALSE(fs::exists(quake / "Grimvale" / "maps" / "one1.bsp"));
    }
}

// A track the image cannot read: the level is installed (its maps are there), the other
// track too; the status names the track and why; the next install tries that track again.
TEST_F(MusicInstall, AnUnreadableTrackLeavesTheLevelInstalledAndIsNamed) {
    medium.unreadable = {3};
    // True despite the failed track: music trouble is reported through the status and does not
    // undo the level.
    ASSERT_TRUE(install::install(setup, "One"));
    EXPECT_EQ(ui.status(),
              "Music not installed: track 3: memory.iso: a sector of an audio track cannot be read");
    EXPECT_EQ(settings::SettingsStore::open(settings).readString("One", "LevelFileName"), "one1");
    EXPECT_EQ(namesInMusic(), (Strings{"track02.ogg"})) << "no partial file";
    // A track that failed gets no record.
    EXPECT_EQ(records(install::kFileRecord), (Strings{music("track02.ogg").string()}));

    medium.unreadable = {2, 3};
    // Were the file left in place, track 2 would count as whole, would not be opened and could not
    // fail.
    fs::remove(music("track02.ogg"));
    ASSERT_TRUE(install::install(setup, "Two"));
    // The first failing track is named with its reason and the others are counted: two failures
    // give "1 more".
    EXPECT_EQ(ui.status(), "Music not installed: track 2: memory.iso: a sector of an audio track cannot be "
                           "read (and 1 more tracks)");

    medium.unreadable.clear();
    // Two is already installed; installing it again is enough to bring in the missing tracks and
    // clear the status.
    ASSERT_TRUE(install::install(setup, "Two"));
    EXPECT_EQ(ui.status(), "");
    EXPECT_EQ(namesInMusic(), (Strings{"track02.ogg", "track03.ogg"}));
}

// A CD without audio tracks (a folder) has no music: nothing made, nothing recorded.
TEST_F(MusicInstall, NoAudioTracksNoMusic) {
    medium.memory.tracks.clear();
    ASSERT_TRUE(install::install(setup, "One"));
    EXPECT_FALSE(fs::exists(music()));
    EXPECT_FALSE(hasMusicSection());
    // No value at all, unlike "not installed", which is for a CD that has music.
    EXPECT_EQ(summary(), std::nullopt);
}

// Only track files of a game folder's music folder are removed, whatever the store says.
TEST_F(MusicInstall, RemovalTouchesOnlyMusicFilesOfTheGameFolder) {
    writeFile(dir.path() / "precious.txt", "keep");
    // The medium has no track 4. Removal is not given the medium, so the file qualifies by its
    // name and folder.
    writeFile(music("track04.ogg"), "ours");
    {
        // The scope closes this store, with the hand-written records released, before the file is
        // opened again below.
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString(install::kMusicSection, "File1", (dir.path() / "precious.txt").string());
        store.writeString(install::kMusicSection, "File2", music("track04.ogg").string());
        store.release();
    }
    settings::SettingsStore store = settings::SettingsStore::open(settings);
    // Returns what it left in place, each path with the reason.
    const Strings kept = music::removeMusicAfterLastLevel(store, {quake / "Grimvale"});
    store.release();
    EXPECT_EQ(kept,
              (Strings{(dir.path() / "precious.txt").string() + " (not a music file of the game folder)"}));
    EXPECT_EQ(readFile(dir.path() / "precious.txt"), "keep");
    EXPECT_FALSE(fs::exists(music("track04.ogg")));
    // The record of the file left behind stays, while that of the removed file is gone.
    EXPECT_EQ(records(install::kFileRecord), (Strings{(dir.path() / "precious.txt").string()}));
}

} // namespace
