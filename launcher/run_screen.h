#pragma once

#include "launcher/screen.h"

namespace launcher {

class ImageButton;

// Starts Quake on an installed level.
class TfRun : public Screen {
    Q_OBJECT
  public:
    explicit TfRun(QWidget* parent = nullptr);

  private:
    ImageButton* returnButton_ = nullptr;
};

} // namespace launcher
