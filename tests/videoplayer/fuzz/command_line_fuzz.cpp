// The command line: NUL-separated arguments.
#include "videoplayer/core/command_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    // The last argument has no NUL after it, so it is added here. Input of a, NUL, /2 gives two
    // arguments, and empty input gives one empty argument.
    args.push_back(current);
    const videoplayer::core::Options options = videoplayer::core::parseCommandLine(args);
    // Without a switch the factor is 1, and the switches give 2 to 4.
    if (options.factor < 1 || options.factor > 4)
        std::abort();
    // The file is one of the arguments, never a switch.
    if (!options.file.empty() && std::find(args.begin(), args.end(), options.file) == args.end())
        std::abort();
    if (options.file == "/2" || options.file == "/3" || options.file == "/4")
        std::abort();
    return 0;
}
