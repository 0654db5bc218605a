#pragma once

#include "common/program_options.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace common {

// What a program tells about itself on its command line.
struct ProgramInfo {
    std::string_view name;        // the executable's name
    std::string_view synopsis;    // what follows the name in the usage line
    std::string_view description; // lines after the usage line, each ending in a newline
    std::span<const OptionSpec> options;
    // The program reads its own arguments (the video player's switches): only an exact
    // --help or --version as the first argument is answered here.
    bool readsOwnArguments = false;
    // The program's own rules on top of its table (which options go together, where
    // operands may stand): returns the mistake in one line, or nothing. Without it the
    // program takes no operands.
    std::string (*checkArguments)(const ParsedArguments&) = nullptr;
};

// The command line as answered: an exit status when the program is to end here,
// else the arguments it is to run with.
struct CommandLine {
    std::optional<int> exitStatus;
    ParsedArguments arguments;
};

// "NAME VERSION", the version being the build's.
std::string versionLine(std::string_view programName);

// Reads the arguments once; answers --help and --version on `out` and a mistake in one
// line on `err`, with the exit status (0 for help and version, 2 for a mistake).
CommandLine answerCommandLine(const std::vector<std::string>& args, const ProgramInfo& program,
                              std::ostream& out, std::ostream& err);

// Tells the user what went wrong: "NAME: MESSAGE" and a line end, control characters
// of the message (a quoted file name) escaped so that it stays one line.
void reportFailure(std::string_view programName, std::string_view message, std::ostream& err);

// The first call of main, before any Qt application exists (so it works without a
// display): answers the command line, then picks the Qt platform.
CommandLine startProgram(int argc, char** argv, const ProgramInfo& program);

} // namespace common
