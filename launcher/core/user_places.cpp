/*
 * Turns the values of the environment variables into the folders the launcher searches, without
 * reading the environment itself.
 */
#include "launcher/core/user_places.h"

namespace fs = std::filesystem;

namespace launcher::core {

UserPlaces UserPlaces::fromVariables(std::string_view home, std::string_view dataHome,
                                     std::string_view systemRoot, std::string_view path,
                                     std::string_view engine) {
    UserPlaces places;
    places.home = home;
    // The XDG rules ignore a relative value.
    if (!dataHome.empty() && dataHome.front() == '/')
        places.dataHome = dataHome;
    else if (!places.home.empty())
        places.dataHome = places.home / ".local" / "share";
    places.systemRoot = systemRoot.empty() ? fs::path("/") : fs::path(systemRoot);
    places.path = path;
    places.engine = engine;
    return places;
}

fs::path UserPlaces::system(const std::string& absolute) const {
    // Joining an absolute path would replace systemRoot, so its leading slash is dropped:
    // "/usr/games" below "/tmp/root" gives "/tmp/root/usr/games".
    return systemRoot / fs::path(absolute).relative_path();
}

} // namespace launcher::core
