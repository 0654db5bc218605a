#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace launcher::screens {

// A picture on a borderless black panel that acts as a button: a press shows the
// pressed face, a release the normal one, and a left click runs the action.
class ImageButton : public QWidget {
    Q_OBJECT
  public:
    ImageButton(QWidget* parent, QRect geometry, const QString& hint);

    void setFaces(QPixmap normal, QPixmap pressed);
    void showNormalFace() { setPicture(normal_); }
    void showPressedFace() { setPicture(pressed_); }

    void setPicture(QPixmap picture);
    const QPixmap& picture() const { return picture_; }

    // When set, these replace the face swap of a press and a release.
    std::function<void()> onPress;
    std::function<void()> onRelease;

  signals:
    // The left button released over the button. Emitted before the release restores
    // the normal face: a screen opened from here leaves the button pressed until it closes.
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap normal_;
    QPixmap pressed_;
    QPixmap picture_;
};

} // namespace launcher::screens
