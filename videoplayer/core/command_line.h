#pragma once

#include <string>
#include <vector>

namespace videoplayer::core {

// What the command line asks for. An empty file means there is nothing to play.
struct Options {
    int factor = 1;
    bool fullScreen = false;
    std::string file;

    bool operator==(const Options&) const = default;
};

// Reads the arguments after the program name: "/2", "/3", "/4" set the enlargement
// factor, "/fullscreen" the full-screen mode (switches in any letter case), anything
// else is the file name. The last factor and the last file name win.
Options parseCommandLine(const std::vector<std::string>& args);

} // namespace videoplayer::core
