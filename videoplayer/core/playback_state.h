#pragma once

namespace videoplayer::core {

// Follows the events of the playing engine for one file and answers the two questions the
// player asks: did the file open, and is it still playing. The engine reports "idle" before
// the file starts too, so idleness counts as the end only once the file has started.
class PlaybackState {
  public:
    void fileStarted() { started_ = true; }
    void fileLoaded() { loaded_ = true; }
    void fileEnded() { ended_ = true; }
    void idleChanged(bool idle) {
        if (idle && started_)
            ended_ = true;
    }

    // The open has an answer: the file loaded, or it ended before it could.
    bool settled() const { return loaded_ || ended_; }
    bool opened() const { return loaded_; }
    bool running() const { return loaded_ && !ended_; }

  private:
    bool started_ = false;
    bool loaded_ = false;
    bool ended_ = false;
};

} // namespace videoplayer::core
