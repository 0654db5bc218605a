#pragma once

#include "launcher/timed_picture_screen.h"

namespace launcher {

// The closing picture after Exit: closes at the 21st tick, a left click or a character key.
class TfClose : public TimedPictureScreen {
    Q_OBJECT
  public:
    TfClose();
};

} // namespace launcher
