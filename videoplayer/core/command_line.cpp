/*
 * Sorts the arguments in a single pass, later ones overwriting earlier ones; an unsupported switch
 * such as "/5" ends up as the file name, and no arguments leave the defaults.
 */
#include "videoplayer/core/command_line.h"

#include "common/text.h"

namespace videoplayer::core {

Options parseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (const std::string& arg : args) {
        if (arg == "/2")
            options.factor = 2;
        else if (arg == "/3")
            options.factor = 3;
        else if (arg == "/4")
            options.factor = 4;
        else if (common::equalsIgnoringAsciiCase(arg, "/fullscreen"))
            options.fullScreen = true;
        else
            options.file = arg;
    }
    return options;
}

} // namespace videoplayer::core
