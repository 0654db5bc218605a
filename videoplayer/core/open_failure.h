#pragma once

#include <string>

namespace videoplayer::core {

// Why `file` was not played once the player could not open it, as the user reads it:
// "cannot open FILE: " and the system's reason when the file cannot be read, else that it
// is no video the player can play. A name that looks like an option points to --help.
std::string openFailure(const std::string& file);

} // namespace videoplayer::core
