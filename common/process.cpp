#include "common/process.h"

#include "common/files.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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

} // namespace common
