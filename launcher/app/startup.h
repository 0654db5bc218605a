#pragma once

#include "launcher/app/picture_prefetch.h"

#include <vector>

namespace launcher::app {

class Application;

// Every picture the start-up loads, in the order the screens ask for them.
std::vector<PicturePrefetch::Request> startupPictures();

// The start-up sequence, the message loop and the end; returns the exit code.
int runLauncher(Application& app);

} // namespace launcher::app
