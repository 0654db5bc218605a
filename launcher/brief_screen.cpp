#include "launcher/brief_screen.h"

#include "launcher/application.h"
#include "launcher/image_button.h"
#include "launcher/main_screen.h"
#include "launcher/screens.h"

namespace launcher {

TfBrief::TfBrief(QWidget* parent) : Screen(parent) {
    setObjectName("fBrief");
    returnButton_ = new ImageButton(this, {351, 405, 134, 27}, "Return To Main Menu");
    connect(returnButton_, &ImageButton::clicked, this, [this] {
        fMain->PlayCue("guncock.wav");
        close();
    });
    Application::guarded([this] {
        background = loadPicture("images\\fbrief.bmp");
        returnButton_->setFaces(loadPicture("images\\fbfmain.bmp"), loadPicture("images\\fbnmain.bmp"));
        returnButton_->showNormalFace();
    });
}

} // namespace launcher
