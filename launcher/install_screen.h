#pragma once

#include "launcher/screen.h"

namespace launcher {

class ImageButton;

// Installs and uninstalls the pack's levels.
class TfInstall : public Screen {
    Q_OBJECT
  public:
    explicit TfInstall(QWidget* parent = nullptr);

  private:
    ImageButton* returnButton_ = nullptr;
};

} // namespace launcher
