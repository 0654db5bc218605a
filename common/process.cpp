#include "common/process.h"

#include "common/files.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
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
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        fs::path candidate = fs::path(dir.empty() ? "." : std::string(dir)) / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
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

// QProcess::startDetached only says "did not start"; check the usual causes first so
// the user is told why.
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

LaunchResult startDetached(const LaunchRequest& request) {
    LaunchRequest actual = resolveLauncher(request);
    if (std::string why = whyNotStartable(actual); !why.empty())
        return {false, why};
    QProcess process;
    process.setProgram(QFile::decodeName(actual.program.c_str()));
    QStringList args;
    for (const std::string& a : actual.arguments)
        args << QString::fromStdString(a);
    process.setArguments(args);
    if (!actual.workingFolder.empty())
        process.setWorkingDirectory(QFile::decodeName(actual.workingFolder.c_str()));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return {false, process.errorString().isEmpty() ? std::string("the system refused to start it")
                                                       : process.errorString().toStdString()};
    return {true, {}};
}

WatchedProgram::~WatchedProgram() {
    if (output_ >= 0)
        ::close(output_);
    if (!status_) {
        // A child that ends unwaited for stays a zombie while we run.
        std::thread([pid = pid_] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
}

std::optional<int> WatchedProgram::exitStatus() {
    if (status_)
        return status_;
    int status = 0;
    pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_)
        status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    else if (ended < 0 && errno == ECHILD)
        status_ = 0; // reaped by someone else: nothing more can be known
    return status_;
}

std::string WatchedProgram::outputTail(size_t limit) const {
    struct stat info {};
    if (output_ < 0 || ::fstat(output_, &info) != 0)
        return {};
    const auto size = static_cast<size_t>(info.st_size);
    const size_t start = size > limit ? size - limit : 0;
    std::string bytes(size - start, '\0');
    ssize_t got = ::pread(output_, bytes.data(), bytes.size(), static_cast<off_t>(start));
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

namespace {

// An unnamed file only we and the program hold: nothing is left behind, whoever ends first.
int unnamedTemporaryFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string pattern = folder + "/grimvale-engine-XXXXXX"; // a file system without O_TMPFILE
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}

// posix_spawn's settings, released however the start ends.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

} // namespace

WatchedStart startWatched(const LaunchRequest& request) {
    LaunchRequest actual = resolveLauncher(request);
    if (std::string why = whyNotStartable(actual); !why.empty())
        return {nullptr, why};
    const int output = unnamedTemporaryFile();
    if (output < 0)
        return {nullptr, std::string("no temporary file for its output: ") + std::strerror(errno)};
    SpawnSettings spawn;
    ::posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&spawn.actions, output, 1);
    ::posix_spawn_file_actions_adddup2(&spawn.actions, output, 2);
    if (!actual.workingFolder.empty())
        ::posix_spawn_file_actions_addchdir_np(&spawn.actions, actual.workingFolder.c_str());
    // Its own session: the terminal's hang-up and Ctrl+C are ours, not the engine's.
    sigset_t none, reset;
    sigemptyset(&none);
    sigemptyset(&reset);
    sigaddset(&reset, SIGPIPE);
    ::posix_spawnattr_setsigmask(&spawn.attributes, &none);
    ::posix_spawnattr_setsigdefault(&spawn.attributes, &reset);
    ::posix_spawnattr_setflags(&spawn.attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> words{actual.program.string()};
    words.insert(words.end(), actual.arguments.begin(), actual.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (int error = ::posix_spawn(&pid, actual.program.c_str(), &spawn.actions, &spawn.attributes,
                                  argv.data(), environ);
        error != 0) {
        ::close(output);
        return {nullptr, std::strerror(error)};
    }
    return {std::make_unique<WatchedProgram>(pid, output), {}};
}

} // namespace common
