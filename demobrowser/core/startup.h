#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace demobrowser::core {

// The folder part of the name the program was started by, up to and including its
// last "/"; empty when the name has none (started through the PATH), in which case
// the current folder stays as it is.
std::filesystem::path programFolder(std::string_view startName);

// Makes the program's folder current, so that its demo folders are found beside it.
void enterProgramFolder(std::string_view startName);

// Where the demo folders may be.
struct DemoSearch {
    std::filesystem::path beside;      // the program's folder (the current one when started through the PATH)
    std::filesystem::path demosOption; // --demos: taken first, being asked for
    std::filesystem::path cdOption;    // --cd
    std::filesystem::path current;     // the folder the program was started in
    std::vector<std::filesystem::path> mediaRoots;
};

// The folder whose demo folders are listed: --demos, else the program's folder when it
// holds demos, else the "demos" folder in or beside the CD (found in the current folder,
// --cd or the media, as the launcher finds it), else the program's folder.
std::filesystem::path findDemoFolder(const DemoSearch& search);

// Why the folder findDemoFolder chose lists no demos, in one line for the user; empty
// when it holds some.
std::string demoFolderProblem(const DemoSearch& search, const std::filesystem::path& chosen);

} // namespace demobrowser::core
