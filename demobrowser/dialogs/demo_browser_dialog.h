#pragma once

#include "common/medium/medium.h"
#include "demobrowser/core/actions.h"
#include "demobrowser/core/entry.h"
#include "demobrowser/core/layout.h"
#include "demobrowser/core/palette.h"

#include <QDialog>
#include <QMargins>
#include <QRect>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace demobrowser::dialogs {

// The demo browser: the demos of one folder with icon and name, the selected demo's
// text and picture, and Install / Run / Explore / Exit.
class DemoBrowserDialog : public QDialog {
  public:
    // `root` is the folder of `medium` whose sub-folders are the demos; a demo of an image
    // is copied below `cacheRoot` before it starts; `launch` starts commands.
    DemoBrowserDialog(const common::medium::Medium& medium, std::string root, std::filesystem::path cacheRoot,
                      core::Launcher launch = common::startDetached);

    // Reads the catalogue (the scan notice shows meanwhile), fills the list, selects
    // the first demo and centres the dialog. Call once before showing it.
    void initialise();

    // Shrinks the list, detail pane and bottom buttons when the window does not fit
    // `screen`; the picture pane, group box and icon button keep their places.
    void fitToScreen(QSize screen);

    const std::vector<core::DemoEntry>& catalogue() const { return catalogue_; }
    const core::Palette* currentPalette() const { return palette_.current(); }

  protected:
    bool event(QEvent* event) override;

  private:
    void build();
    void showSelectedDemo();
    std::array<QWidget*, core::FitCount> fittedControls() const;
    QMargins frameMarginsNow() const;
    void refitWithFrame();
    void centreOnWorkArea();
    void act(core::Action action);
    std::filesystem::path folderOnDisk(const core::DemoEntry& entry);

    const common::medium::Medium& medium_;
    std::string root_;
    std::filesystem::path cacheRoot_;
    core::Launcher launch_;
    std::vector<core::DemoEntry> catalogue_;
    core::TrueColourDisplay display_;
    core::DialogPalette palette_;
    QSize lastScreenSize_;
    // The layout as built, which every fit scales, and the frame the last fit allowed for.
    QSize designSize_;
    std::array<QRect, core::FitCount> designControls_;
    QMargins fittedFrame_;

    QListWidget* demoList_ = nullptr;
    QPushButton* installButton_ = nullptr;
    QPushButton* exploreButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* aboutButton_ = nullptr;
    QLabel* pictureView_ = nullptr;
    QPlainTextEdit* detailView_ = nullptr;
    QPushButton* runButton_ = nullptr;
};

} // namespace demobrowser::dialogs
