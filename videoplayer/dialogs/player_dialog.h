#pragma once

#include "videoplayer/dialogs/video_window.h"
#include "videoplayer/platform/video_engine.h"

#include <QDialog>
#include <QIcon>
#include <QTimer>

namespace videoplayer::dialogs {

// What both players share: the video window, the 500 ms status poll that ends the dialog
// once the video has stopped (or never opened), and Esc and Enter ending it at any time.
class PlayerDialog : public QDialog {
  public:
    // True when the file opened, whatever ended the playback.
    bool videoOpened() const { return opened_; }
    VideoWindow* video() const { return video_; }

    // Every way of ending comes here: the video window goes first, then the dialog.
    void done(int result) override;

  protected:
    PlayerDialog(int factor, const QString& file, platform::EngineFactory factory);

    // Creates the video window placed by videoGeometry(), shows the dialog and opens the file
    // in the window; false when no video window can be made.
    bool createVideo(const platform::EngineSettings& settings);
    // Where the video window lies for a native video size.
    virtual QRect videoGeometry(QSize native) const = 0;
    // Sizes the dialog for the video window before it is first shown.
    virtual void fitToVideo(QSize) {}
    // Starts the video and the status poll.
    void startPlaying();
    // Runs once the video window is gone.
    virtual void videoClosed() {}

    void keyPressEvent(QKeyEvent* event) override;

    const int factor_;
    const QString file_;
    const QIcon icon_;

  private:
    void poll();

    platform::EngineFactory factory_;
    VideoWindow* video_ = nullptr;
    QTimer timer_;
    bool opened_ = false;
};

} // namespace videoplayer::dialogs
