#include "demobrowser/core/startup.h"

#include "common/cd_finder.h"
#include "common/cdpath.h"
#include "demobrowser/core/catalogue.h"

#include <array>

namespace demobrowser::core {

std::filesystem::path programFolder(std::string_view startName) {
    std::size_t slash = startName.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::filesystem::path(std::string(startName.substr(0, slash + 1)));
}

void enterProgramFolder(std::string_view startName) {
    std::filesystem::path folder = programFolder(startName);
    if (folder.empty())
        return;
    std::error_code ec; // a folder that cannot be entered leaves the current one
    std::filesystem::current_path(folder, ec);
}

namespace {

bool holdsDemos(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec) && !scanDemoFolders(folder).empty();
}

} // namespace

std::filesystem::path findDemoFolder(const DemoSearch& search) {
    if (!search.demosOption.empty())
        return search.demosOption;
    if (holdsDemos(search.beside))
        return search.beside;
    // The CD is known by the launcher's data; its demos are in it or beside it.
    const std::filesystem::path cd =
        common::findCdFolder({search.current, search.cdOption, {}, search.mediaRoots}, common::kGrimvaleCd);
    if (!cd.empty())
        for (const std::filesystem::path& place : {cd, cd.parent_path()})
            if (auto demos = common::findEntryNoCase(place, "demos"); holdsDemos(demos))
                return demos;
    return search.beside;
}

std::string demoFolderProblem(const DemoSearch& search, const std::filesystem::path& chosen) {
    if (holdsDemos(chosen))
        return {};
    if (!search.demosOption.empty()) {
        const std::string folder = search.demosOption.string();
        std::error_code ec;
        const auto status = std::filesystem::status(search.demosOption, ec);
        if (!std::filesystem::exists(status))
            return "cannot open the demos folder " + folder + ": " +
                   (ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message());
        if (!std::filesystem::is_directory(status))
            return "the demos folder " + folder + " is not a folder";
        return "no demos in " + folder + " (a demo is a folder holding its NAME.ini)";
    }
    const std::string cd =
        search.cdOption.empty() ? std::string("the CD") : "the CD folder " + search.cdOption.string();
    return "no demos found beside the program (" + search.beside.string() + ") nor in or beside " + cd;
}

} // namespace demobrowser::core
