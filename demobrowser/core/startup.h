#pragma once

#include "common/medium/medium.h"

#include <filesystem>
#include <functional>
#include <memory>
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
    std::filesystem::path beside; // the program's folder (the current one when started through the PATH)
    std::filesystem::path
        demosOption; // --demos or the operand, a folder or an image: taken first, being asked for
    std::filesystem::path cdOption; // --cd, a folder or an image
    std::filesystem::path current;  // the folder the program was started in
    std::vector<std::filesystem::path> mediaRoots;
    std::filesystem::path downloads{}; // the user's download folder, searched for disc images of the CD
};

// Opens a disc image (or a folder) as a medium; throws common::medium::MediumError.
using MediumOpener = std::function<std::unique_ptr<common::medium::Medium>(const std::filesystem::path&)>;

// The medium the demos are read from and the folder in it that holds them.
struct DemoSource {
    std::unique_ptr<common::medium::Medium> medium;
    std::string folder;  // its medium path
    std::string problem; // why it lists no demos, in one line for the user; empty when it lists some
};

// --demos first (a folder, or an image whose "demos" folder, found without regard to
// case, or else whose root holds the demos), else the program's folder when it holds
// demos, else the "demos" folder in or beside the CD (found in the current folder, --cd
// or the media, as the launcher finds it; in an image's root), else the program's folder.
DemoSource openDemoSource(const DemoSearch& search, const MediumOpener& open = common::medium::openMedium);

} // namespace demobrowser::core
