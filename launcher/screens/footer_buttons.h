#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace launcher::screens {

class ImageButton;

// The Help and Back buttons at the foot of the install, run, viewer and About screens.
struct FooterButtons {
    ImageButton* help = nullptr;
    ImageButton* back = nullptr;
};

// Makes both in their places, Help on the left; a click runs the button's action under
// the error report. The screens load the faces, each in its own order.
FooterButtons makeFooterButtons(QWidget* screen, const QString& backHint, std::function<void()> help,
                                std::function<void()> back);

} // namespace launcher::screens
