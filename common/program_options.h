#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// One option a program accepts beside --help and --version. An option with a value
// name takes a value, as the next argument or after '=' ("--cd DIR", "--cd=DIR").
struct OptionSpec {
    std::string_view name;      // long name without the dashes
    char shortName = 0;         // one letter, or 0 for none
    std::string_view valueName; // empty for an option without a value
    std::string_view help;      // one line of the usage text
};

// The command line as read: help and version end the reading where they stand.
struct ParsedArguments {
    enum class Outcome { Run, Help, Version, Error };
    struct Option {
        std::string_view name;
        std::string value;
        bool operator==(const Option&) const = default;
    };
    Outcome outcome = Outcome::Run;
    std::vector<Option> options; // in the order given
    std::vector<std::string> operands;
    std::string error; // one line, when the outcome is Error
};

// Reads the arguments after the program name by the usual rules: long options with
// two dashes, clusters of one-letter options after one dash, "--" ends the options,
// a lone "-" is an operand.
ParsedArguments parseArguments(const std::vector<std::string>& args, std::span<const OptionSpec> options);

// The "Options:" lines of a usage text: --help, --version, then the table, one a line.
std::string describeOptions(std::span<const OptionSpec> options);

} // namespace common
