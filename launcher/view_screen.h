#pragma once

#include "launcher/screen.h"

#include <string>

namespace launcher {

class ImageButton;

// The document viewer: shows DocumentFile.
class TfView : public Screen {
    Q_OBJECT
  public:
    explicit TfView(QWidget* parent = nullptr);
    std::string DocumentFile;

  private:
    ImageButton* returnButton_ = nullptr;
};

} // namespace launcher
