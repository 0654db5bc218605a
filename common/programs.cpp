/*
 * Describes the command lines of three programs as data: name, usage text, option table and, for
 * two of them, a check of rules the table cannot express. Each accessor builds its ProgramInfo on
 * the first call and returns a reference to that same object from then on. The object only refers
 * to the option arrays here, which therefore need static storage. The checks expect arguments
 * already parsed against their table, and return the mistake as text, or an empty string when
 * there is none.
 */
#include "common/programs.h"

#include <algorithm>
#include <array>

namespace common::programs {
namespace {

// The size is written out: a new row needs it raised, and a size too large would add an option
// with an empty name. The third column decides whether an option takes a value, and its text also
// appears in the help. The check below compares the names as text, so a renamed option must be
// renamed there and in kLevelCommands too.
constexpr std::array<OptionSpec, 11> kLauncherOptions = {{
    {"cd", 0, "PATH", "the CD's folder or disc image (refused when not the CD; else searched for)"},
    {"quake", 0, "DIR", "the Quake folder to use, remembered like a found one"},
    {"list", 'l', {}, "list the levels: title, installed or available, map name, engine and skill chosen"},
    {"install", 'i', {}, "install the levels whose titles follow"},
    {"install-all", 0, {}, "install every level not yet installed"},
    {"uninstall", 'u', {}, "uninstall the levels whose titles follow"},
    {"uninstall-all", 0, {}, "uninstall every installed level"},
    {"play", 'p', "TITLE", "start Quake on an installed level"},
    {"skill", 0, "SKILL", "with --play: easy, normal, hard or nightmare (0 to 3), for this start"},
    {"continue", 0, {}, "with --play: load the level's newest saved game instead of its start"},
    {"engine", 0, "PATH", "start Quake with this engine from now on (a program, or flatpak:APP.ID)"},
}};

// The level commands run one at a time; --install and --uninstall take the titles after them.
constexpr std::array<std::string_view, 6> kLevelCommands = {"list",      "install",       "install-all",
                                                            "uninstall", "uninstall-all", "play"};
// These must be in kLevelCommands as well, since the check takes its command only from that list.
constexpr std::array<std::string_view, 2> kCommandsWithTitles = {"install", "uninstall"};

bool isOneOf(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Goes through the options twice: first to find the one level command, then to test the options
// that depend on it. The operands come last, as only the command tells whether they are titles.
std::string checkLauncherArguments(const ParsedArguments& parsed) {
    std::string_view command;
    for (const ParsedArguments::Option& option : parsed.options) {
        if (!isOneOf(kLevelCommands, option.name))
            continue;
        // Repeating the same command passes; "--install --list" is refused, and the message names
        // both.
        if (!command.empty() && command != option.name)
            return "give one level command at a time (--" + std::string(command) + ", --" +
                   std::string(option.name) + ")";
        command = option.name;
    }
    // A pass of its own, because --skill may stand before --play and the command is known only
    // after all the options were seen.
    for (const ParsedArguments::Option& option : parsed.options)
        if ((option.name == "skill" || option.name == "continue") && command != "play")
            return "--" + std::string(option.name) + " goes with --play";
    // Without a level command the name is empty and matches nothing, so any operand is refused. In
    // "--play A B" the parser has taken A as the value, which leaves B as the unexpected argument.
    const bool takesTitles = isOneOf(kCommandsWithTitles, command);
    if (takesTitles && parsed.operands.empty())
        return "--" + std::string(command) + " needs at least one level title";
    if (!takesTitles && !parsed.operands.empty())
        return "unexpected argument '" + parsed.operands.front() + "'";
    return {};
}

constexpr std::array<OptionSpec, 2> kDemoBrowserOptions = {{
    {"cd", 0, "DIR|IMAGE", "the CD's folder or disc image, whose demos folder is listed"},
    {"demos", 0, "DIR|IMAGE", "the folder holding the demo folders, or a disc image holding them"},
}};

// One operand, a folder or an image, stands for --demos.
std::string checkDemoBrowserArguments(const ParsedArguments& parsed) {
    // One operand is allowed, so the message names the second.
    if (parsed.operands.size() > 1)
        return "unexpected argument '" + parsed.operands[1] + "'";
    // In "--demos X Y" X is the option's value and Y an operand, which is refused here; --cd
    // together with an operand passes.
    if (!parsed.operands.empty())
        for (const ParsedArguments::Option& option : parsed.options)
            if (option.name == "demos")
                return "give the demos as --demos or as an argument, not both";
    return {};
}

} // namespace

const ProgramInfo& launcher() {
    // The values follow the order of ProgramInfo's fields. The description must end in a newline,
    // since usage() adds one more to set a blank line before the options. The false leaves the
    // parsing to the table, so the check named last is called.
    static const ProgramInfo info{
        "grimvale",
        "[OPTION]... [TITLE]...",
        "Installs the Grimvale levels where a Quake engine reads them and starts\n"
        "Quake on them. Without a level command it opens its window. It takes the CD\n"
        "from --cd, else finds it in the current folder, the folder used last, or the\n"
        "media below GRIMVALE_MEDIA_ROOTS (colon-separated; /media/$USER,\n"
        "/run/media/$USER, /media, /mnt, /cdrom). It takes the Quake folder it\n"
        "remembered, else the best one of the places Steam, distributions and engines\n"
        "keep Quake, else searches below the folders in GRIMVALE_QUAKE_ROOTS or the\n"
        "usual ones. The engine is the one chosen for the level on the run screen,\n"
        "else the one chosen with --engine or GRIMVALE_ENGINE, else the first one\n"
        "found; --engine given with --play wins over the level's own. The skill is\n"
        "the level's (Normal unless chosen). Level commands need no display; they\n"
        "end with 0 when done, 1 on failure (--play: also when the engine ends with\n"
        "an error at once) and 2 on a wrong command line.\n",
        kLauncherOptions,
        false,
        checkLauncherArguments};
    return info;
}

const ProgramInfo& demoBrowser() {
    // The single [DIR|IMAGE] of the synopsis is the one operand the check lets through.
    static const ProgramInfo info{
        "vantrel",
        "[OPTION]... [DIR|IMAGE]",
        "Lists the demo folders and installs, runs or opens them. The demos are those\n"
        "of --demos (or the one argument), else those beside the program, else the\n"
        "demos folder of the CD (found as the launcher finds it). A disc image is read\n"
        "as it is; a demo from one is copied to $XDG_CACHE_HOME/vantrel before it is\n"
        "installed, run or opened. What cannot be found or started is told on\n"
        "standard error, in one line.\n",
        kDemoBrowserOptions,
        false,
        checkDemoBrowserArguments};
    return info;
}

const ProgramInfo& videoPlayer() {
    // The true at the end keeps the shared parser away, so switches such as /2 never meet the
    // option rules. That is why the table is empty and no check is given: neither would be used.
    // The text mentions --help and --version itself because no option list is printed after it.
    static const ProgramInfo info{"reelix",
                                  "[/2|/3|/4] [/fullscreen] FILE.avi",
                                  "Plays one video in a window, enlarged two to four times, or full screen.\n"
                                  "Esc or Enter ends it sooner. Switches come in any order and letter case;\n"
                                  "--help and --version are read only as the first argument. It ends with 0\n"
                                  "once the file opened, 1 when it cannot be opened and 2 when no file is\n"
                                  "named, saying why in one line on standard error.\n",
                                  {},
                                  true};
    return info;
}

} // namespace common::programs
