#include "launcher/core/user_places.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace launcher::core {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

UserPlaces UserPlaces::fromEnvironment() {
    UserPlaces places;
    places.home = variable("HOME");
    std::string dataHome = variable("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (!dataHome.empty() && dataHome.front() == '/')
        places.dataHome = dataHome;
    else if (!places.home.empty())
        places.dataHome = places.home / ".local" / "share";
    std::string root = variable("GRIMVALE_SYSTEM_ROOT");
    places.systemRoot = root.empty() ? fs::path("/") : fs::path(root);
    places.path = variable("PATH");
    return places;
}

fs::path UserPlaces::system(const std::string& absolute) const {
    return systemRoot / fs::path(absolute).relative_path();
}

} // namespace launcher::core
