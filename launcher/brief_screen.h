#pragma once

#include "launcher/screen.h"

namespace launcher {

class ImageButton;

// The mission briefing.
class TfBrief : public Screen {
    Q_OBJECT
  public:
    explicit TfBrief(QWidget* parent = nullptr);

  private:
    ImageButton* returnButton_ = nullptr;
};

} // namespace launcher
