#pragma once

#include "launcher/picture_prefetch.h"

#include <vector>

namespace launcher {

class Application;
class TfMain;
class TfSplash;
class TfClose;
class TfLogo;
class TfAbout;
class TfView;
class TfInstall;
class TfBrief;
class TfRun;

// One program-wide reference per screen. A reference is cleared when its screen goes
// during start-up (splash, logo), so nothing later touches a destroyed screen.
extern TfMain* fMain;
extern TfSplash* fSplash;
extern TfClose* fClose;
extern TfLogo* fLogo;
extern TfAbout* fAbout;
extern TfView* fView;
extern TfInstall* fInstall;
extern TfBrief* fBrief;
extern TfRun* fRun;

// Every picture the start-up loads, in the order the screens ask for them.
std::vector<PicturePrefetch::Request> startupPictures();

// The start-up sequence, the message loop and the end; returns the exit code.
int runLauncher(Application& app);

} // namespace launcher
