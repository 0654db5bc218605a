#include "common/process.h"

#include "common/files.h"
#include "common/program_path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace common {

bool isWindowsProgram(const fs::path& program) {
    return readFileStart(program, 2).bytes == "MZ";
}

fs::path findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    return findProgramOnPath(name, path);
}

LaunchRequest resolveLauncher(const LaunchRequest& request) {
    if (isWindowsProgram(request.program)) {
        fs::path wine = findOnPath("wine");
        if (!wine.empty()) {
            LaunchRequest viaWine{wine, {request.program.string()}, request.workingFolder};
            viaWine.arguments.insert(viaWine.arguments.end(), request.arguments.begin(),
                                     request.arguments.end());
            return viaWine;
        }
    }
    return request;
}

namespace {

// The system's refusal names no file; check the usual causes first so the user is told
// which is at fault.
std::string whyNotStartable(const LaunchRequest& r) {
    std::error_code ec;
    if (!fs::exists(r.program, ec))
        return "file not found";
    if (fs::is_directory(r.program, ec))
        return "it is a folder";
    if (::access(r.program.c_str(), X_OK) != 0)
        return std::strerror(errno);
    if (!r.workingFolder.empty() && !fs::is_directory(r.workingFolder, ec))
        return "folder " + r.workingFolder.string() + " not found";
    return {};
}

} // namespace

namespace {

// posix_spawn's settings, released however the start ends.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
        // Its own session: the terminal's hang-up and Ctrl+C are ours, not the program's.
        sigset_t none, reset;
        sigemptyset(&none);
        sigemptyset(&reset);
        sigaddset(&reset, SIGPIPE);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setsigdefault(&attributes, &reset);
        ::posix_spawnattr_setflags(&attributes,
                                   POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    int spawn(pid_t& pid, const std::filesystem::path& program, std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        return ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    }
};

// A child we do not wait for would stay a zombie for as long as we run.
void reapWhenItEnds(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// The program's name and its arguments as the bytes they are: a path need not be UTF-8.
std::vector<std::string> commandWords(const LaunchRequest& request) {
    std::vector<std::string> words{request.program.string()};
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    return words;
}

// Drains the pipe into /dev/null for as long as anyone writes into it.
bool handOnToDrain(int pipe) {
    SpawnSettings drain;
    ::posix_spawn_file_actions_adddup2(&drain.actions, pipe, 0);
    ::posix_spawn_file_actions_addopen(&drain.actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (drain.spawn(pid, "/bin/cat", {"cat"}) != 0)
        return false;
    reapWhenItEnds(pid);
    return true;
}

} // namespace

LaunchResult startDetached(const LaunchRequest& request) {
    LaunchRequest actual = resolveLauncher(request);
    if (std::string why = whyNotStartable(actual); !why.empty())
        return {false, why};
    SpawnSettings spawn;
    ::posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    if (!actual.workingFolder.empty())
        ::posix_spawn_file_actions_addchdir_np(&spawn.actions, actual.workingFolder.c_str());
    pid_t pid = 0;
    if (const int error = spawn.spawn(pid, actual.program, commandWords(actual)); error != 0)
        return {false, std::strerror(error)};
    reapWhenItEnds(pid);
    return {true, {}};
}

WatchedProgram::~WatchedProgram() {
    int unread = output_;
    if (output_ >= 0 && handOnToDrain(output_)) {
        ::close(output_);
        unread = -1;
    }
    const pid_t unwaited = status_ ? -1 : pid_;
    if (unread < 0 && unwaited < 0)
        return;
    // A child that ends unwaited for stays a zombie while we run; a pipe nobody drains
    // would hold it up, so without `cat` we drain it for as long as we run.
    std::thread([unwaited, unread] {
        if (unread >= 0) {
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::read(unread, buffer, sizeof buffer);
                if (got <= 0 && !(got < 0 && errno == EINTR))
                    break;
            }
            ::close(unread);
        }
        int status = 0;
        while (unwaited > 0 && ::waitpid(unwaited, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void WatchedProgram::readOutput() {
    char buffer[64 * 1024];
    // A bounded amount at a time: a program that never stops printing must not hold the caller.
    for (int reads = 0; output_ >= 0 && reads < 16; ++reads) {
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0)
            return;
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) { // every writer has closed it
            ::close(output_);
            output_ = -1;
            return;
        }
        kept_.append(buffer, static_cast<size_t>(got));
        if (kept_.size() > kKeptOutput)
            kept_.erase(0, kept_.size() - kKeptOutput);
    }
}

std::optional<int> WatchedProgram::exitStatus() {
    readOutput();
    if (status_)
        return status_;
    int status = 0;
    pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_)
        status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    else if (ended < 0 && errno == ECHILD)
        status_ = 0; // reaped by someone else: nothing more can be known
    if (status_)
        readOutput(); // what it wrote last
    return status_;
}

WatchedStart startWatched(const LaunchRequest& request) {
    LaunchRequest actual = resolveLauncher(request);
    if (std::string why = whyNotStartable(actual); !why.empty())
        return {nullptr, why};
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {nullptr, std::string("no pipe for its output: ") + std::strerror(errno)};
    ::fcntl(pipe[0], F_SETPIPE_SZ, 1024 * 1024); // room for a burst between two looks; a smaller one is fine
    SpawnSettings spawn;
    ::posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&spawn.actions, pipe[1], 1);
    ::posix_spawn_file_actions_adddup2(&spawn.actions, pipe[1], 2);
    if (!actual.workingFolder.empty())
        ::posix_spawn_file_actions_addchdir_np(&spawn.actions, actual.workingFolder.c_str());
    pid_t pid = 0;
    const int error = spawn.spawn(pid, actual.program, commandWords(actual));
    ::close(pipe[1]);
    if (error != 0) {
        ::close(pipe[0]);
        return {nullptr, std::strerror(error)};
    }
    return {std::make_unique<WatchedProgram>(pid, pipe[0]), {}};
}

} // namespace common
