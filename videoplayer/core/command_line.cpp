#include "videoplayer/core/command_line.h"

#include <algorithm>

namespace reelix::core {
namespace {

bool equalsNoCase(const std::string& arg, std::string_view word) {
    return arg.size() == word.size() && std::equal(arg.begin(), arg.end(), word.begin(), [](char a, char b) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(a) == lower(b);
           });
}

} // namespace

Options parseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (const std::string& arg : args) {
        if (arg == "/2")
            options.factor = 2;
        else if (arg == "/3")
            options.factor = 3;
        else if (arg == "/4")
            options.factor = 4;
        else if (equalsNoCase(arg, "/fullscreen"))
            options.fullScreen = true;
        else
            options.file = arg;
    }
    return options;
}

} // namespace reelix::core
