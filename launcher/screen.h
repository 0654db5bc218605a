#pragma once

#include "launcher/picture.h"

#include <QDialog>

#include <string_view>

class QKeyEvent;

namespace launcher {

class ImageButton;
class PicturePrefetch;

// What every launcher screen shares: borderless, fixed size, black, its background
// picture drawn at (0, 0), and shown exactly over the main screen.
class Screen : public QDialog {
    Q_OBJECT
  public:
    explicit Screen(QWidget* parent = nullptr, QSize clientSize = {640, 480});

    // Loads a picture of the CD; throws "Cannot open file <name>" with the name as the
    // screen wrote it.
    static Picture loadPicture(std::string_view dataName);
    // Pictures are taken from this prefetch while it is set (nullptr: read directly).
    static void usePrefetch(PicturePrefetch* prefetch);

    // The main screen's place; centred screens (splash, logo) override this.
    virtual bool placedAtMain() const { return true; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // No dialog keys: Esc and Enter mean only what a screen gives them.
    void keyPressEvent(QKeyEvent* event) override;
    // Moves the screen to the main screen's top-left corner.
    void placeAtMain();
    // Centres the screen on the screen it is shown on.
    void centreOnScreen();

    Picture background;
};

// Loads a button's two faces, the normal one first: its name is the one reported when
// both are missing.
void loadFaces(ImageButton& button, std::string_view normal, std::string_view pressed);

// A key that types a character (Esc and Enter included); arrows and function keys do not.
bool producesCharacter(const QKeyEvent& event);

} // namespace launcher
