#include "common/programs.h"

namespace common::programs {
namespace {

const OptionSpec kLauncherOptions[] = {
    {"engine", 0, "PATH", "start Quake with this engine from now on (a program, or flatpak:APP.ID)"},
};

} // namespace

const ProgramInfo& launcher() {
    static const ProgramInfo info{
        "grimvale", "[OPTION]...",
        "Installs the Grimvale levels into a Quake folder and starts Quake on them.\n"
        "Start it from the CD's folder; it finds Quake below the folders in\n"
        "GRIMVALE_QUAKE_ROOTS (colon-separated) or in the usual places.\n",
        kLauncherOptions};
    return info;
}

const ProgramInfo& demoBrowser() {
    static const ProgramInfo info{
        "vantrel",
        "[OPTION]...",
        "Lists the demo folders beside the program and installs, runs or opens them.\n",
        {}};
    return info;
}

const ProgramInfo& videoPlayer() {
    static const ProgramInfo info{"reelix",
                                  "[/2|/3|/4] [/fullscreen] FILE.avi",
                                  "Plays one video in a window, enlarged two to four times, or full screen.\n"
                                  "Esc or Enter ends it sooner. Switches come in any order and letter case;\n"
                                  "--help and --version are read only as the first argument.\n",
                                  {},
                                  true};
    return info;
}

} // namespace common::programs
