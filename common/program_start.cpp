/*
 * Handles the part of the command line that programs share, before the program itself runs.
 * startProgram() copies argv, has answerCommandLine() parse and check it, and picks the Qt
 * platform only when no exit status was set. Help and version go to out and a mistake to err, each
 * with a status; the outcome Run leaves the status empty, which tells the caller to go on.
 */
#include "common/program_start.h"

#include "common/qt_platform.h"
#include "common/text.h"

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
    // A program that reads its own arguments gets no option list, so its description has to name
    // its switches.
    if (!program.readsOwnArguments)
        text += "\n" + describeOptions(program.options);
    return text;
}

std::string refuseOperands(const ParsedArguments& parsed) {
    return parsed.operands.empty() ? std::string() : "unexpected argument '" + parsed.operands.front() + "'";
}

} // namespace

std::string versionLine(std::string_view programName) {
    return std::string(programName) + " " + GRIMVALE_VERSION;
}

CommandLine answerCommandLine(const std::vector<std::string>& args, const ProgramInfo& program,
                              std::ostream& out, std::ostream& err) {
    CommandLine answer;
    // A reference into the answer: what is parsed or changed below is what the caller gets.
    ParsedArguments& parsed = answer.arguments;
    if (!program.readsOwnArguments)
        parsed = parseArguments(args, program.options);
    else if (!args.empty() && args[0] == "--help")
        parsed.outcome = ParsedArguments::Outcome::Help;
    else if (!args.empty() && args[0] == "--version")
        parsed.outcome = ParsedArguments::Outcome::Version;
    else
        return answer;
    // Only a plain run is checked, so --help still answers when the options before it do not go
    // together.
    if (parsed.outcome == ParsedArguments::Outcome::Run) {
        // A program's own check replaces refuseOperands(), so it must itself refuse operands it
        // has no use for.
        parsed.error = program.checkArguments ? program.checkArguments(parsed) : refuseOperands(parsed);
        if (!parsed.error.empty())
            parsed.outcome = ParsedArguments::Outcome::Error;
    }
    switch (parsed.outcome) {
    case ParsedArguments::Outcome::Help:
        out << usage(program);
        answer.exitStatus = 0;
        break;
    case ParsedArguments::Outcome::Version:
        out << versionLine(program.name) << "\n";
        answer.exitStatus = 0;
        break;
    case ParsedArguments::Outcome::Error:
        reportFailure(program.name, parsed.error + " (try '" + std::string(program.name) + " --help')", err);
        answer.exitStatus = kUsageError;
        break;
    case ParsedArguments::Outcome::Run:
        break;
    }
    return answer;
}

void reportFailure(std::string_view programName, std::string_view message, std::ostream& err) {
    err << programName << ": " << oneLine(message) << "\n";
}

CommandLine startProgram(int argc, char** argv, const ProgramInfo& program) {
    // With argc 0 both ends are argv, an empty range; a fixed argv + 1 would start past the end.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    CommandLine answer = answerCommandLine(args, program, std::cout, std::cerr);
    if (!answer.exitStatus)
        chooseQtPlatform();
    return answer;
}

} // namespace common
