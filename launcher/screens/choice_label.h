#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>

namespace launcher::screens {

// A label drawn in the screen's own look that a click steps on: the screens' choices are
// words over the background, not buttons.
class ChoiceLabel : public QLabel {
    Q_OBJECT
  public:
    ChoiceLabel(QWidget* parent, QRect geometry, QColor colour, const QFont& font);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace launcher::screens
