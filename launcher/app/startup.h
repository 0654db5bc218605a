#pragma once

#include "launcher/app/cd_folder.h"
#include "launcher/app/picture_prefetch.h"
#include "launcher/core/places.h"

#include <filesystem>
#include <vector>

namespace launcher::app {

class Application;

// Every picture the start-up loads, in the order the screens ask for them.
std::vector<PicturePrefetch::Request> startupPictures();

// Makes the CD found current; when none was, or the folder given with --cd was refused,
// the chooser asks for it. False when the user quits there.
bool enterCdOrAsk(const CdLookup& found, const std::filesystem::path& settingsFile);

// The start-up sequence, the message loop and the end; returns the exit code.
int runLauncher(Application& app, const core::Places& places);

} // namespace launcher::app
