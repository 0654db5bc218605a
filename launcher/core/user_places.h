#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace launcher::core {

// The folders a Quake install and its engines are looked for in, taken from the
// environment once at the start, so that tests can point every one of them at a fixture.
struct UserPlaces {
    std::filesystem::path home;             // $HOME
    std::filesystem::path dataHome;         // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path systemRoot = "/"; // "/" unless GRIMVALE_SYSTEM_ROOT says otherwise
    std::string path;                       // $PATH, searched for engines
    std::string engine;                     // $GRIMVALE_ENGINE: this run's engine, over the stored choice

    // From the values of HOME, XDG_DATA_HOME, GRIMVALE_SYSTEM_ROOT, PATH and GRIMVALE_ENGINE
    // (empty: unset). An unset HOME leaves every place under it out (home stays empty).
    static UserPlaces fromVariables(std::string_view home, std::string_view dataHome,
                                    std::string_view systemRoot, std::string_view path,
                                    std::string_view engine);

    // A folder of the system ("/usr/games") below systemRoot.
    std::filesystem::path system(const std::string& absolute) const;
    // The launcher's own base folder for engines that cannot read the Quake folder as it is.
    std::filesystem::path ownBase() const { return dataHome / "grimvale" / "quake"; }
};

} // namespace launcher::core
