#pragma once

#include "videoplayer/dialogs/player_dialog.h"

namespace videoplayer::dialogs {

// The player in an ordinary window sized to the enlarged video; resizing or maximising the
// window stretches the picture to it. The close box ends it like Esc.
class WindowedDialog : public PlayerDialog {
  public:
    WindowedDialog(int factor, const QString& file, platform::EngineFactory factory);

  protected:
    QRect videoGeometry(QSize native) const override;
    void fitToVideo(QSize video) override { resize(video); }
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool placed_ = false;
};

} // namespace videoplayer::dialogs
