// The launcher's command line as whoever starts it writes it (NUL bytes separate the
// arguments here): the level commands' rules must hold for every line that runs.
#include "common/program_start.h"
#include "common/programs.h"
#include "nul_separated.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args = nulSeparatedArguments(data, size);
    std::ostringstream out, err;
    const common::CommandLine answer =
        common::answerCommandLine(args, common::programs::launcher(), out, err);
    const std::string message = err.str();
    if (answer.exitStatus == 2) {
        // One line, naming the program.
        if (!message.starts_with("grimvale: ") || message.find('\n') != message.size() - 1)
            __builtin_trap();
        return 0;
    }
    if (!message.empty() || (answer.exitStatus && *answer.exitStatus != 0))
        __builtin_trap();
    if (answer.exitStatus)
        return 0;
    // A line that runs: at most one level command, titles exactly where one takes them, and
    // the start's own choices only beside --play.
    std::vector<std::string_view> commands;
    bool startChoice = false;
    for (const auto& option : answer.arguments.options) {
        if (option.name == "skill" || option.name == "continue")
            startChoice = true;
        else if (option.name != "cd" && option.name != "quake" && option.name != "engine" &&
                 std::find(commands.begin(), commands.end(), option.name) == commands.end())
            commands.push_back(option.name);
    }
    const bool takesTitles = !commands.empty() && (commands[0] == "install" || commands[0] == "uninstall");
    if (commands.size() > 1 || takesTitles == answer.arguments.operands.empty())
        __builtin_trap();
    if (startChoice && (commands.empty() || commands[0] != "play"))
        __builtin_trap();
    return 0;
}
