#pragma once

#include "videoplayer/core/layout.h"
#include "videoplayer/platform/video_engine.h"

#include <QWidget>

#include <functional>

namespace videoplayer::dialogs {

// The child window the video is drawn in. It owns its engine; when the file cannot be opened
// it stays empty at the default size. The engine draws into the whole window, so resizing the
// window stretches the picture.
class VideoWindow : public QWidget {
  public:
    // `place` gives the window's geometry for a native video size. The window is placed at
    // once for the size the file states, so that the dialog can show before the file opens.
    VideoWindow(QWidget* parent, const QString& file, const std::function<QRect(QSize)>& place);
    ~VideoWindow() override;

    // Makes the engine and opens the file in it; false when no engine can be made. The
    // window is placed again for the size the engine found.
    bool start(const platform::EngineFactory& factory, const platform::EngineSettings& settings);

    bool isOpen() const { return open_; }
    // The video's own size; the empty window's when no file is open.
    QSize nativeSize() const { return native_; }
    void play();
    // The status query: true while the open video has not stopped.
    bool running();

  private:
    const QString file_;
    const std::function<QRect(QSize)> place_;
    std::unique_ptr<platform::VideoEngine> engine_;
    bool open_ = false;
    QSize native_ = core::kEmptyVideoSize;
};

} // namespace videoplayer::dialogs
