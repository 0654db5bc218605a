#include "common/program_start.h"

#include "common/qt_platform.h"

#include <algorithm>
#include <iostream>

namespace common {
namespace {

constexpr int kUsageError = 2;

std::string usage(const ProgramInfo& program) {
    std::string text = "Usage: " + std::string(program.name);
    if (!program.synopsis.empty())
        text += " " + std::string(program.synopsis);
    text += "\n" + std::string(program.description);
    if (!program.readsOwnArguments)
        text += "\n" + describeOptions(program.options);
    return text;
}

} // namespace

std::string versionLine(std::string_view programName) {
    return std::string(programName) + " " + GRIMVALE_VERSION;
}

std::optional<int> answerCommandLine(const std::vector<std::string>& args, const ProgramInfo& program,
                                     std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!program.readsOwnArguments)
        parsed = parseArguments(args, program.options);
    else if (!args.empty() && args[0] == "--help")
        parsed.outcome = ParsedArguments::Outcome::Help;
    else if (!args.empty() && args[0] == "--version")
        parsed.outcome = ParsedArguments::Outcome::Version;
    else
        return std::nullopt;
    if (parsed.outcome == ParsedArguments::Outcome::Run && !parsed.operands.empty() &&
        !program.takesOperands) {
        parsed.outcome = ParsedArguments::Outcome::Error;
        parsed.error = "unexpected argument '" + parsed.operands.front() + "'";
    }
    switch (parsed.outcome) {
    case ParsedArguments::Outcome::Help:
        out << usage(program);
        return 0;
    case ParsedArguments::Outcome::Version:
        out << versionLine(program.name) << "\n";
        return 0;
    case ParsedArguments::Outcome::Error:
        err << program.name << ": " << parsed.error << " (try '" << program.name << " --help')\n";
        return kUsageError;
    case ParsedArguments::Outcome::Run:
        break;
    }
    return std::nullopt;
}

std::optional<int> startProgram(int argc, char** argv, const ProgramInfo& program) {
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    if (auto status = answerCommandLine(args, program, std::cout, std::cerr))
        return status;
    chooseQtPlatform();
    return std::nullopt;
}

} // namespace common
