#pragma once

#include "launcher/screens/picture.h"

#include <QDialog>

#include <functional>

#include <string>
#include <string_view>

class QKeyEvent;

namespace launcher::screens {

class ImageButton;
class LauncherContext;

// Loads a button's two faces, the normal one first: its name is the one reported when
// both are missing.
void loadFaces(const LauncherContext& context, ImageButton& button, std::string_view normal,
               std::string_view pressed);

// What every launcher screen shares: borderless, fixed size, black, its background
// picture drawn at (0, 0), and shown exactly over the main screen.
class Screen : public QDialog {
    Q_OBJECT
  public:
    explicit Screen(LauncherContext& context, QWidget* parent = nullptr, QSize clientSize = {640, 480});

    // The main screen's place; centred screens (splash, logo) override this.
    virtual bool placedAtMain() const { return true; }

  protected:
    LauncherContext& context() const { return context_; }
    // The context's cue and viewer, as every screen uses them.
    void playCue(std::string_view name) const;
    void openDocument(const std::string& dataName) const;
    // The action after the gun-cock cue, as most buttons of the screens sound.
    std::function<void()> afterGunCock(std::function<void()> action) const;
    // A picture of the CD; throws "Cannot open file <name>" with the name as written.
    Picture loadPicture(std::string_view dataName) const;
    void loadFaces(ImageButton& button, std::string_view normal, std::string_view pressed) const {
        screens::loadFaces(context_, button, normal, pressed);
    }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // No dialog keys: Esc and Enter mean only what a screen gives them.
    void keyPressEvent(QKeyEvent* event) override;
    // Moves the screen to the main screen's top-left corner.
    void placeAtMain();
    // Centres the screen on the screen it is shown on.
    void centreOnScreen();

    Picture background;

  private:
    LauncherContext& context_;
};

// A key that types a character (Esc and Enter included); arrows and function keys do not.
bool producesCharacter(const QKeyEvent& event);

} // namespace launcher::screens
