/*
 * Turns an argument list into options and operands by means of a program's option table, and
 * prints the same table as help. Reader goes through the arguments once, with next_ as the shared
 * position: read() takes an argument, and takeNextValue() or operandsOnly() may move on further.
 * The handlers write into result_, and the loops run only while its outcome is Run, so the first
 * help, version or mistake ends the reading. Option names in the result are views of the table's
 * text, which must outlive it.
 */
#include "common/program_options.h"

#include <algorithm>
#include <array>

namespace common {
namespace {

constexpr std::string_view kHelp = "help";
constexpr std::string_view kVersion = "version";

// Every program answers these; they come before the program's own table.
constexpr std::array<OptionSpec, 2> kStandard = {{
    {kHelp, 'h', {}, "show this help and exit"},
    {kVersion, 0, {}, "show the version and exit"},
}};

// The standard options first, then the program's own.
std::array<std::span<const OptionSpec>, 2> tables(std::span<const OptionSpec> options) {
    return {std::span<const OptionSpec>(kStandard), options};
}

// Keeps only a reference to the arguments and a span of the table, so both must live until read()
// returns. read() moves result_ out, so a Reader serves for one reading.
class Reader {
  public:
    Reader(const std::vector<std::string>& args, std::span<const OptionSpec> options)
        : args_(args), options_(options) {}

    ParsedArguments read() {
        for (next_ = 0; next_ < args_.size() && result_.outcome == ParsedArguments::Outcome::Run;) {
            const std::string& arg = args_[next_++];
            // Tested before the "--" prefix, else it would be looked up as a long option with an
            // empty name.
            if (arg == "--")
                operandsOnly();
            else if (arg.starts_with("--"))
                longOption(std::string_view(arg).substr(2));
            else if (arg.size() > 1 && arg[0] == '-')
                shortCluster(std::string_view(arg).substr(1));
            else
                result_.operands.push_back(arg);
        }
        return std::move(result_);
    }

  private:
    // The standard table is searched first, so a program's own entry is never found by the name
    // "help" or "version" or the letter 'h'.
    const OptionSpec* find(auto matches) const {
        for (std::span<const OptionSpec> table : tables(options_)) {
            auto it = std::find_if(table.begin(), table.end(), matches);
            if (it != table.end())
                return &*it;
        }
        return nullptr;
    }

    void operandsOnly() {
        // next_ already stands past the "--", so the separator itself does not become an operand.
        result_.operands.insert(result_.operands.end(), args_.begin() + std::ptrdiff_t(next_), args_.end());
        next_ = args_.size();
    }

    void longOption(std::string_view body) {
        // Only the first '=' splits: "cd=a=b" gives the name "cd" and the value "a=b". Without
        // one, equals is npos and substr takes the whole body as the name.
        const size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const OptionSpec* option = find([&](const OptionSpec& o) { return o.name == name; });
        if (!option)
            return fail("unknown option '--" + std::string(name) + "'");
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos)
                return fail("option '--" + std::string(name) + "' takes no value");
            return take(*option, {});
        }
        // An '=' with nothing after it gives an empty value; the next argument is left alone.
        if (equals != std::string_view::npos)
            return take(*option, std::string(body.substr(equals + 1)));
        takeNextValue(*option, "--" + std::string(name));
    }

    void shortCluster(std::string_view letters) {
        // Help, version or a mistake stops the cluster too: in "-hx" the 'x' is never looked up.
        for (size_t i = 0; i < letters.size() && result_.outcome == ParsedArguments::Outcome::Run; ++i) {
            const char letter = letters[i];
            const OptionSpec* option = find([&](const OptionSpec& o) { return o.shortName == letter; });
            if (!option)
                return fail("unknown option '-" + std::string(1, letter) + "'");
            if (option->valueName.empty()) {
                take(*option, {});
                continue;
            }
            // The rest of the cluster is the value ("-dDIR"), else the next argument.
            if (i + 1 < letters.size())
                return take(*option, std::string(letters.substr(i + 1)));
            return takeNextValue(*option, "-" + std::string(1, letter));
        }
    }

    void takeNextValue(const OptionSpec& option, const std::string& written) {
        // Whatever comes next is the value, even with a dash in front: "--cd --list" gives cd the
        // value "--list".
        if (next_ >= args_.size())
            return fail("option '" + written + "' needs a value (" + std::string(option.valueName) + ")");
        take(option, args_[next_++]);
    }

    void take(const OptionSpec& option, std::string value) {
        // The standard options change the outcome and are not stored, so callers find only the
        // program's own options in the list.
        if (option.name == kHelp)
            result_.outcome = ParsedArguments::Outcome::Help;
        else if (option.name == kVersion)
            result_.outcome = ParsedArguments::Outcome::Version;
        else
            result_.options.push_back({option.name, std::move(value)});
    }

    void fail(std::string message) {
        result_.outcome = ParsedArguments::Outcome::Error;
        result_.error = std::move(message);
    }

    const std::vector<std::string>& args_;
    std::span<const OptionSpec> options_;
    size_t next_ = 0;
    ParsedArguments result_;
};

} // namespace

ParsedArguments parseArguments(const std::vector<std::string>& args, std::span<const OptionSpec> options) {
    return Reader(args, options).read();
}

std::string describeOptions(std::span<const OptionSpec> options) {
    // Four spaces take the place of "-x, " so that the long names line up.
    auto left = [](const OptionSpec& o) {
        std::string text = o.shortName ? std::string("-") + o.shortName + ", " : std::string("    ");
        text += "--" + std::string(o.name);
        if (!o.valueName.empty())
            text += " " + std::string(o.valueName);
        return text;
    };
    size_t width = 0;
    for (std::span<const OptionSpec> table : tables(options))
        for (const OptionSpec& o : table)
            width = std::max(width, left(o).size());
    std::string text = "Options:\n";
    for (std::span<const OptionSpec> table : tables(options))
        for (const OptionSpec& o : table) {
            std::string line = "  " + left(o);
            // The 4 is the indent of two and a gap of two. With the standard options alone the
            // widest left part is "    --version", 13 characters, so the help starts after 17.
            line.resize(width + 4, ' ');
            text += line + std::string(o.help) + "\n";
        }
    return text;
}

} // namespace common
