/*
 * Replaces the video engine in widget tests with one that plays nothing. A test fills in a
 * FakeScript, passes it to fakeFactory and gives the result to the dialog; the factory and the
 * engine then act on that script and note in it what was asked of them. All of them share
 * ownership, so the test can change the script while the dialog runs and read it after the engine
 * is gone.
 */
#pragma once

#include "videoplayer/platform/video_engine.h"

#include <QWidget>

#include <memory>

// A stand-in for the playing engine that the test steers through a shared record.
struct FakeScript {
    bool opens = true;
    QSize size{160, 120};
    bool running = true;
    bool makeNone = false;
    // What the player did.
    QString openedFile;
    videoplayer::platform::EngineSettings settings;
    bool played = false;
    bool closed = false;
    bool windowAliveAtClose = false;
    // The video window as the file was opened in it.
    bool visibleAtOpen = false;
    QSize dialogSizeAtOpen;
    QString captionAtOpen;
};

class FakeEngine : public videoplayer::platform::VideoEngine {
  public:
    FakeEngine(std::shared_ptr<FakeScript> script, WId wid) : script_(std::move(script)), wid_(wid) {}
    bool open(const QString& file) override {
        script_->openedFile = file;
        // The id leads back to the video widget, and window() from there to the top-level dialog
        // that holds it.
        if (const QWidget* window = QWidget::find(wid_)) {
            script_->visibleAtOpen = window->isVisible();
            script_->dialogSizeAtOpen = window->window()->size();
            script_->captionAtOpen = window->window()->windowTitle();
        }
        open_ = script_->opens;
        return open_;
    }
    QSize nativeSize() const override { return script_->size; }
    void play() override { script_->played = true; }
    // Asked anew on each call, so a test ends the video by setting the script's running to false;
    // a file that did not open never runs.
    bool running() override { return open_ && script_->running; }
    void close() override {
        script_->closed = true;
        script_->windowAliveAtClose = QWidget::find(wid_) != nullptr;
    }

  private:
    std::shared_ptr<FakeScript> script_;
    WId wid_;
    bool open_ = false;
};

inline videoplayer::platform::EngineFactory fakeFactory(const std::shared_ptr<FakeScript>& script) {
    return [script](WId wid, const videoplayer::platform::EngineSettings& settings)
               -> std::unique_ptr<videoplayer::platform::VideoEngine> {
        script->settings = settings;
        if (script->makeNone)
            return nullptr;
        return std::make_unique<FakeEngine>(script, wid);
    };
}
