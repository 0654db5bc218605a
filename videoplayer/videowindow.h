#pragma once

#include "videoplayer/videoengine.h"

#include <QWidget>

namespace reelix::ui {

// The child window the video is drawn in. It owns its engine and opens the file at once;
// when the file cannot be opened it stays empty at the default size. The engine draws into
// the whole window, so resizing the window stretches the picture.
class VideoWindow : public QWidget {
  public:
    // Null when no engine can be made for the window.
    static VideoWindow* create(QWidget* parent, const QString& file, const EngineFactory& factory,
                               const EngineSettings& settings);
    ~VideoWindow() override;

    bool isOpen() const { return open_; }
    void play();
    // The status query: true while the open video has not stopped.
    bool running();

  private:
    explicit VideoWindow(QWidget* parent);

    std::unique_ptr<VideoEngine> engine_;
    bool open_ = false;
};

} // namespace reelix::ui
