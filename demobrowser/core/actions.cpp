/*
 * Turns a choice in the demo list into a started process, or into one line saying why not.
 * performAction first refuses what cannot start, then asks folderOnDisk for the folder, has
 * actionRequest build the request and passes it to the launcher. Install and Run commands go
 * through commandRequest, which splits the line and finds the program; Explore starts xdg-open on
 * the folder instead.
 */
#include "demobrowser/core/actions.h"

#include "common/cdpath.h"
#include "common/cmdline.h"
#include "common/cp1252.h"
#include "common/file_status.h"
#include "demobrowser/core/data_name.h"

namespace fs = std::filesystem;

namespace demobrowser::core {
namespace {

// Tries each form in the demo's folder before turning to the PATH, so a demo's own "setup.exe"
// wins over a "setup" installed on the system. Only a name without a slash is looked for on the
// PATH.
fs::path findProgram(const std::string& word, const fs::path& folder) {
    const std::string name = common::toSlashes(argumentText(word));
    const bool bare = name.find('/') == std::string::npos;
    // The name as written comes first: "setup" is tried before "setup.exe", while "setup.bat" gets
    // no second form.
    std::vector<std::string> forms{name};
    // The system appends ".exe" to a program name without an extension.
    if (fs::path(name).extension().empty())
        forms.push_back(name + ".exe");
    for (const std::string& form : forms)
        if (fs::path p = resolveDataName(form, folder); common::isFile(p))
            return p;
    if (bare)
        for (const std::string& form : forms)
            if (fs::path p = common::findOnPath(form); !p.empty())
                return p;
    // Not found: keep the name as written so that the start fails quietly.
    return common::resolveCdPath(name, folder);
}

} // namespace

std::optional<common::LaunchRequest> commandRequest(std::string_view commandLine, const fs::path& folder) {
    std::vector<std::string> words = common::splitWindowsCommandLine(commandLine);
    if (words.empty() || words.front().empty())
        return std::nullopt;
    common::LaunchRequest request;
    request.program = findProgram(words.front(), folder);
    for (auto word = words.begin() + 1; word != words.end(); ++word)
        request.arguments.push_back(argumentText(*word));
    // Commands run in the demo's folder even when the program lies in a folder below it or on the
    // PATH.
    request.workingFolder = folder;
    return request;
}

std::optional<common::LaunchRequest> actionRequest(const DemoEntry& entry, Action action,
                                                   const fs::path& folder) {
    switch (action) {
    case Action::Install:
        if (auto command = entry.installCommand())
            return commandRequest(*command, folder);
        return std::nullopt;
    case Action::Run:
        if (auto command = entry.runCommand())
            return commandRequest(*command, folder);
        return std::nullopt;
    case Action::Explore:
        if (fs::path opener = common::findOnPath("xdg-open"); !opener.empty())
            return common::LaunchRequest{opener, {folder.string()}, {}};
        return std::nullopt;
    }
    // Reached only by a value outside the three enumerators.
    return std::nullopt;
}

namespace {

// Texts of the description file are Windows-1252 bytes; the terminal reads UTF-8.
std::string shown(std::string_view bytes) {
    return common::fromCp1252(bytes).toStdString();
}

std::string demoName(const DemoEntry& entry) {
    if (entry.name())
        return shown(*entry.name());
    // A demo without a name goes by the last part of its folder: "demos/abc" gives "abc", and a
    // folder without a slash is used whole.
    const std::size_t slash = entry.folder.rfind('/');
    return slash == std::string::npos ? entry.folder : entry.folder.substr(slash + 1);
}

// The same test commandRequest makes, usable before the demo's folder is known. The two must stay
// in step, or a folder could be fetched for a command that is then refused.
bool namesProgram(std::string_view commandLine) {
    const std::vector<std::string> words = common::splitWindowsCommandLine(commandLine);
    return !words.empty() && !words.front().empty();
}

// `folder`: the demo's folder on disk when known, else its medium path.
std::string failure(const DemoEntry& entry, Action action, const std::string& why,
                    const std::string& folder) {
    // Explore has no command to quote, so its message names the folder instead.
    if (action == Action::Explore)
        return "cannot open the folder " + folder + ": " + why;
    const bool install = action == Action::Install;
    const std::string command = shown(install ? entry.install : entry.run);
    return "cannot start the " + std::string(install ? "install" : "run") + " command of " + demoName(entry) +
           " (" + command + "): " + why;
}

} // namespace

ActionOutcome performAction(const std::vector<DemoEntry>& catalogue, int selection, Action action,
                            const FolderOnDisk& folderOnDisk, const Launcher& launch) {
    // An empty outcome, not started and without a failure text, tells the caller there is nothing
    // to report.
    if (selection < 0 || std::size_t(selection) >= catalogue.size())
        return {};
    const DemoEntry& entry = catalogue[std::size_t(selection)];
    // A demo without the command has nothing to start.
    if ((action == Action::Install && !entry.installCommand()) ||
        (action == Action::Run && !entry.runCommand()))
        return {};
    // Nothing is copied for what could not start anyway.
    if (action == Action::Explore && common::findOnPath("xdg-open").empty())
        return {false, failure(entry, action, "no file manager opener (xdg-open) on the PATH", entry.place)};
    if (action != Action::Explore && !namesProgram(action == Action::Install ? entry.install : entry.run))
        return {false, failure(entry, action, "it names no program", entry.place)};
    fs::path folder;
    try {
        // This may copy the demo to disk, so it comes after the checks that need no folder. Only
        // std::runtime_error becomes a message; other exceptions pass to the caller. Until the
        // folder is known, messages name entry.place.
        folder = folderOnDisk(entry);
    } catch (const std::runtime_error& e) {
        return {false, failure(entry, action, e.what(), entry.place)};
    }
    // The request can still be empty despite the checks above: xdg-open is looked up again here
    // and may have left the PATH while the folder was being fetched.
    std::optional<common::LaunchRequest> request = actionRequest(entry, action, folder);
    if (!request)
        return {false, failure(entry, action,
                               action == Action::Explore ? "no file manager opener (xdg-open) on the PATH"
                                                         : "it names no program",
                               folder.string())};
    // From here on, messages name the folder on disk, as that is where the start was tried.
    const common::LaunchResult result = launch(*request);
    if (!result.started)
        return {false, failure(entry, action, result.error, folder.string())};
    return {true, {}};
}

} // namespace demobrowser::core
