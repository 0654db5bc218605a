/*
 * Gathers the environment, the password database and the current folder into one Places value, so
 * that later code need not ask for them again. The rules for each place are in the helpers called
 * here; this function only chooses what they are given.
 */
#include "launcher/app/places.h"

#include "common/cd_finder.h"
#include "common/environment.h"
#include "common/user_dirs.h"
#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/settings/settings.h"

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace launcher::app {

core::Places placesFromEnvironment() {
    using common::environmentText;
    const std::string home = environmentText("HOME");
    std::string settingsHome = home;
    // The password database stands in for an empty HOME in the settings path only. The Quake
    // roots, the download folder and the user's places still get HOME as it is, even when empty.
    if (settingsHome.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            settingsHome = user->pw_dir;
    // With an error code, a current folder that cannot be read gives an empty path instead of an
    // exception.
    std::error_code ec;
    core::Places places;
    places.settingsFile = core::settings::SettingsStore::defaultFileFor(environmentText("XDG_CONFIG_HOME"),
                                                                        settingsHome, fs::current_path(ec));
    places.quakeRoots = core::quake::searchRootsFor(common::environmentValue("GRIMVALE_QUAKE_ROOTS"), home);
    places.mediaRoots =
        common::mediaRootsFor(common::environmentValue("GRIMVALE_MEDIA_ROOTS"), environmentText("USER"));
    places.downloads = common::downloadFolderFor(environmentText("XDG_CONFIG_HOME"), home,
                                                 common::environmentValue("XDG_DOWNLOAD_DIR"));
    places.user = core::UserPlaces::fromVariables(
        home, environmentText("XDG_DATA_HOME"), environmentText("GRIMVALE_SYSTEM_ROOT"),
        environmentText("PATH"),
        core::quake::absoluteEngineChoice(environmentText("GRIMVALE_ENGINE"), fs::current_path(ec)));
    return places;
}

} // namespace launcher::app
