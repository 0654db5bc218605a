#pragma once

#include "launcher/screen.h"
class QLabel;

namespace launcher {

class ImageButton;

// The credits: the version, the maker's contact block, the credits with the notice
// about id Software, and a tip of the day that changes on a click.
class TfAbout : public Screen {
    Q_OBJECT
  public:
    explicit TfAbout(QWidget* parent = nullptr);

    QLabel* lVersion = nullptr;
    QLabel* lCredits = nullptr;
    QLabel* lInfo = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lTip = nullptr;
    QLabel* Label4 = nullptr;
    ImageButton* Image1 = nullptr; // Help
    ImageButton* Image2 = nullptr; // Main

    // A click on the tip: another tip, without reseeding.
    void lTipClick();

    static QString contactBlock();
    static QString creditsBlock();

  protected:
    bool placedAtMain() const override { return false; }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void Image1Click();
    void Image2Click();
};

} // namespace launcher
