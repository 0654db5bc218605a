/*
 * Checks how placesFromEnvironment turns environment variables and the current folder into the
 * launcher's paths. The tests set their variables through a Variables object, which has to stay
 * alive during the call and restores the old values when it goes out of scope. The environment
 * belongs to the whole process, so values left behind would reach later tests.
 */
#include "launcher/app/places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets variables for one test and puts back what was there.
using Values = std::map<std::string, std::optional<std::string>>;

// In the values asked for and in the saved ones alike, nullopt means that the variable is not set,
// which differs from set but empty.
class Variables {
  public:
    explicit Variables(const Values& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // Copied before the variable is changed, since setenv and unsetenv may invalidate the
            // pointer from getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ~Variables() {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Running Quake changes the current folder: the store stays where the start made it.
TEST(Places, ARelativeSettingsFolderIsTakenFromTheFolderAtTheStart) {
    const fs::path before = fs::current_path();
    Variables variables(Values{{"XDG_CONFIG_HOME", "relative-config"}});
    const launcher::core::Places places = launcher::app::placesFromEnvironment();
    // XDG_CONFIG_HOME stands for the configuration folder itself, so no ".config" comes in
    // between.
    EXPECT_EQ(places.settingsFile, before / "relative-config" / "Corvantis" / "Grimvale.ini");
}

// Running Quake changes the current folder, to the CD's among others: the engine stays the
// one the user named from where they were.
TEST(Places, ARelativeEngineIsTakenFromTheFolderAtTheStart) {
    const fs::path before = fs::current_path();
    // Relative paths with a slash are joined to the current folder and their dots resolved: from
    // /a/b, "../quakespasm" becomes /a/quakespasm. A bare command name, a "flatpak:" name and an
    // absolute path stay as written.
    const std::pair<const char*, std::string> cases[] = {
        {"./engines/quakespasm", (before / "engines/quakespasm").string()},
        {"../quakespasm", (before.parent_path() / "quakespasm").string()},
        {"quakespasm", "quakespasm"},
        {"flatpak:org.example.Quake", "flatpak:org.example.Quake"},
        {"/opt/quakespasm", "/opt/quakespasm"},
    };
    for (const auto& [value, engine] : cases) {
        // Made anew in each round, so one case's value is undone before the next is set.
        Variables variables(Values{{"GRIMVALE_ENGINE", value}});
        EXPECT_EQ(launcher::app::placesFromEnvironment().user.engine, engine) << value;
    }
}

TEST(Places, TheVariablesReachEveryPlace) {
    // The nullopt entries remove variables that the surrounding session may have set, so that the
    // defaults built from HOME and USER are what gets checked.
    Variables variables(Values{{"HOME", "/home/ann"},
                               {"USER", "ann"},
                               {"XDG_CONFIG_HOME", std::nullopt},
                               {"XDG_DATA_HOME", std::nullopt},
                               {"GRIMVALE_SYSTEM_ROOT", "/sysroot"},
                               {"GRIMVALE_ENGINE", "/opt/quakespasm"},
                               {"GRIMVALE_QUAKE_ROOTS", "/q1:/q2"},
                               {"GRIMVALE_MEDIA_ROOTS", std::nullopt},
                               {"XDG_DOWNLOAD_DIR", "/home/ann/dl"}});
    const launcher::core::Places places = launcher::app::placesFromEnvironment();
    EXPECT_EQ(places.settingsFile, fs::path("/home/ann/.config/Corvantis/Grimvale.ini"));
    // The list is split at the colon and keeps its order.
    EXPECT_EQ(places.quakeRoots, (std::vector<std::string>{"/q1", "/q2"}));
    // Only the first root is checked; with GRIMVALE_MEDIA_ROOTS unset, it is made from USER.
    EXPECT_EQ(places.mediaRoots.front(), fs::path("/media/ann"));
    EXPECT_EQ(places.user.home, fs::path("/home/ann"));
    EXPECT_EQ(places.user.dataHome, fs::path("/home/ann/.local/share"));
    EXPECT_EQ(places.user.systemRoot, fs::path("/sysroot"));
    EXPECT_EQ(places.user.engine, "/opt/quakespasm");
    EXPECT_EQ(places.downloads, fs::path("/home/ann/dl")) << "no user-dirs.dirs below /home/ann";
}

TEST(Places, TheDownloadFolderIsTheOneUserDirsNames) {
    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path config = fs::temp_directory_path() / ("places-test-" + std::to_string(::getpid()));
    fs::create_directories(config);
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n";
    // XDG_DOWNLOAD_DIR is set as well, to show that the entry in the file wins over the variable.
    // The $HOME in that entry becomes the HOME given here.
    Variables variables(Values{
        {"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config.string()}, {"XDG_DOWNLOAD_DIR", "/elsewhere"}});
    const launcher::core::Places places = launcher::app::placesFromEnvironment();
    // The folder is no longer needed once the places are worked out, and removing it first means
    // that a failed check leaves nothing behind.
    fs::remove_all(config);
    EXPECT_EQ(places.downloads, fs::path("/home/ann/Téléchargements"));
}

} // namespace
