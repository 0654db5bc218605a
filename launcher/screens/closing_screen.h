#pragma once

#include "launcher/screens/timed_picture_screen.h"

namespace launcher::screens {

// The closing picture after Exit: closes at the 21st tick, a left click or a character key.
class ClosingScreen : public TimedPictureScreen {
    Q_OBJECT
  public:
    explicit ClosingScreen(LauncherContext& context);
};

} // namespace launcher::screens
