#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace common {

// What a detached start needs: no shell is ever involved, the arguments and the folder
// reach the program exactly as listed, byte for byte (a path need not be UTF-8).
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

// Starts the program detached, in a session of its own with no input: it outlives us, and
// we never wait for it.
LaunchResult startDetached(const LaunchRequest& request);

// A program started in a session of its own, so that it outlives us as a detached one does,
// whose standard output and error come to us through a pipe: we keep the last part of
// what it printed while we watch it, and when we let it go a `cat` of its own session
// drains the pipe into /dev/null, so that it never blocks on a full pipe nor dies writing
// into a closed one, whenever we end.
class WatchedProgram {
  public:
    static constexpr size_t kKeptOutput = 64 * 1024; // the last bytes kept

    WatchedProgram(pid_t pid, int outputPipe) : pid_(pid), output_(outputPipe) {}
    // Lets the program go on alone; it is reaped in the background when it ends.
    ~WatchedProgram();
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    // Its exit status once it has ended (128 + the signal that ended it); nothing while it
    // runs. Reads what it printed so far, so ask often while watching.
    std::optional<int> exitStatus();
    // The last kKeptOutput bytes read from it.
    const std::string& output() const { return kept_; }

  private:
    void readOutput();

    pid_t pid_;
    int output_;
    std::optional<int> status_;
    std::string kept_;
};

struct WatchedStart {
    std::unique_ptr<WatchedProgram> program; // null when it did not start
    std::string error;                       // why, for the user
};

// Starts the program as startDetached does, its output watched.
WatchedStart startWatched(const LaunchRequest& request);

} // namespace common
