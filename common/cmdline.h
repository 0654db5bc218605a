#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// Splits a Windows command line into its words the way the Microsoft C runtime
// builds argv, so a program started here sees the arguments it would see there:
// - blanks (space, tab) separate words outside quotes;
// - a double quote starts or ends a quoted part; inside one, "" is a literal quote;
// - 2n backslashes before a quote give n backslashes and the quote keeps its meaning,
//   2n+1 give n backslashes and a literal quote; other backslashes stay as they are.
// The first word, the program name, follows the simpler rule of the system's program
// lookup: quotes group it, backslashes are never escapes (C:\x\ stays as written).
std::vector<std::string> splitWindowsCommandLine(std::string_view line);

} // namespace common
