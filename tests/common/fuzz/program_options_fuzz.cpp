// Arguments come from whoever starts the program: NUL bytes separate them here.
#include "common/program_options.h"
#include "nul_separated.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
constexpr std::array<common::OptionSpec, 2> kOptions = {{
    {"cd", 'c', "DIR", "read the CD from DIR"},
    {"quiet", 'q', {}, "no sound"},
}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args = nulSeparatedArguments(data, size);
    const auto parsed = common::parseArguments(args, kOptions);
    using Outcome = common::ParsedArguments::Outcome;
    // Each argument gives at most one operand, and a mistake always has its message.
    if (parsed.operands.size() > args.size() || (parsed.outcome == Outcome::Error) == parsed.error.empty())
        __builtin_trap();
    return 0;
}
