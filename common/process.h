#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace common {

// What a detached start needs: no shell is ever involved, the arguments reach the
// program exactly as listed.
struct LaunchRequest {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path workingFolder;
};

struct LaunchResult {
    bool started = false;
    std::string error; // why it did not start, for the user
};

// True for a file that starts with the "MZ" of a DOS/Windows executable.
bool isWindowsProgram(const std::filesystem::path& program);

// Finds `name` on the PATH, as a shell would; empty when not there.
std::filesystem::path findOnPath(const std::string& name);

// The program and arguments actually handed to the system: a Windows program goes
// through wine when wine is on the PATH, anything else runs as it is.
LaunchRequest resolveLauncher(const LaunchRequest& request);

// Starts the program detached (it outlives us; we never wait for it).
LaunchResult startDetached(const LaunchRequest& request);

} // namespace common
