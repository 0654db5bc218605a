#pragma once

#include "launcher/screen.h"

namespace launcher {

class ImageButton;

// The credits.
class TfAbout : public Screen {
    Q_OBJECT
  public:
    explicit TfAbout(QWidget* parent = nullptr);

  private:
    ImageButton* returnButton_ = nullptr;
};

} // namespace launcher
