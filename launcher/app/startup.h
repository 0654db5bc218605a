#pragma once

#include "launcher/app/picture_prefetch.h"

#include <filesystem>
#include <vector>

namespace launcher::app {

class Application;

// Every picture the start-up loads, in the order the screens ask for them.
std::vector<PicturePrefetch::Request> startupPictures();

// Finds the CD and makes it current; when it is nowhere, or the folder given with --cd is
// not the CD (said on standard error), the chooser asks for it. False when the user quits there.
bool enterCdOrAsk(const std::filesystem::path& option, const std::filesystem::path& settingsFile);

// The start-up sequence, the message loop and the end; returns the exit code.
int runLauncher(Application& app);

} // namespace launcher::app
