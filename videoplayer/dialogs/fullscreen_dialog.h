#pragma once

#include "videoplayer/dialogs/player_dialog.h"

#include <optional>

namespace videoplayer::dialogs {

// The player over the whole screen: black, the enlarged video centred (cut on both sides
// when larger than the screen), the mouse cursor hidden until the video window is gone.
class FullScreenDialog : public PlayerDialog {
  public:
    FullScreenDialog(int factor, const QString& file, platform::EngineFactory factory);

  protected:
    QRect videoGeometry(QSize native) const override;
    void videoClosed() override;

  private:
    struct HiddenCursor {
        HiddenCursor();
        ~HiddenCursor();
        HiddenCursor(const HiddenCursor&) = delete;
        HiddenCursor& operator=(const HiddenCursor&) = delete;
    };
    std::optional<HiddenCursor> hiddenCursor_;
};

} // namespace videoplayer::dialogs
