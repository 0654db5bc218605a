#include "demobrowser/core/actions.h"

#include "common/cdpath.h"
#include "common/cmdline.h"
#include "demobrowser/core/data_name.h"

namespace fs = std::filesystem;

namespace demobrowser::core {
namespace {

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

fs::path findProgram(const std::string& word, const fs::path& folder) {
    const std::string name = common::toSlashes(argumentText(word));
    const bool bare = name.find('/') == std::string::npos;
    std::vector<std::string> forms{name};
    // The system appends ".exe" to a program name without an extension.
    if (fs::path(name).extension().empty())
        forms.push_back(name + ".exe");
    for (const std::string& form : forms)
        if (fs::path p = resolveDataName(form, folder); isFile(p))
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
    request.workingFolder = folder;
    return request;
}

std::optional<common::LaunchRequest> actionRequest(const DemoEntry& entry, Action action) {
    switch (action) {
    case Action::Install:
        if (auto command = entry.installCommand())
            return commandRequest(*command, entry.folder);
        return std::nullopt;
    case Action::Run:
        if (auto command = entry.runCommand())
            return commandRequest(*command, entry.folder);
        return std::nullopt;
    case Action::Explore:
        if (fs::path opener = common::findOnPath("xdg-open"); !opener.empty())
            return common::LaunchRequest{opener, {entry.folder.string()}, {}};
        return std::nullopt;
    }
    return std::nullopt;
}

bool performAction(const std::vector<DemoEntry>& catalogue, int selection, Action action,
                   const Launcher& launch) {
    if (selection < 0 || std::size_t(selection) >= catalogue.size())
        return false;
    std::optional<common::LaunchRequest> request = actionRequest(catalogue[std::size_t(selection)], action);
    if (!request)
        return false;
    return launch(*request).started;
}

} // namespace demobrowser::core
