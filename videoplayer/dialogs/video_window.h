#pragma once

#include "videoplayer/core/layout.h"
#include "videoplayer/platform/video_engine.h"

#include <QWidget>

#include <functional>

namespace videoplayer::dialogs {

// The child window the video is drawn in. It owns its engine and opens the file at once;
// when the file cannot be opened it stays empty at the default size. The engine draws into
// the whole window, so resizing the window stretches the picture.
class VideoWindow : public QWidget {
  public:
    // Null when no engine can be made for the window.
    // `place` gives the window's geometry for a native video size.
    static VideoWindow* create(QWidget* parent, const QString& file, const platform::EngineFactory& factory,
                               const platform::EngineSettings& settings,
                               const std::function<QRect(QSize)>& place);
    ~VideoWindow() override;

    bool isOpen() const { return open_; }
    // The video's own size; the empty window's when no file is open.
    QSize nativeSize() const { return native_; }
    void play();
    // The status query: true while the open video has not stopped.
    bool running();

  private:
    explicit VideoWindow(QWidget* parent);

    std::unique_ptr<platform::VideoEngine> engine_;
    bool open_ = false;
    QSize native_ = core::kEmptyVideoSize;
};

} // namespace videoplayer::dialogs
