#pragma once

#include "launcher/screens/screen.h"
class QLabel;

namespace launcher::screens {

class ImageButton;

// The credits: the version, the maker's contact block, the credits with the notice
// about id Software, and a tip of the day that changes on a click.
class AboutScreen : public Screen {
    Q_OBJECT
  public:
    explicit AboutScreen(LauncherContext& context, QWidget* parent = nullptr);

    // A click on the tip: another tip, without reseeding.
    void nextTip();

    static QString contactBlock();
    static QString creditsBlock();

    QLabel* versionLabel() const { return version_; }
    QLabel* contactLabel() const { return contact_; }
    QLabel* creditsLabel() const { return credits_; }
    QLabel* tipLabel() const { return tip_; }
    ImageButton* helpButton() const { return helpButton_; }
    ImageButton* backButton() const { return backButton_; }

  protected:
    bool placedAtMain() const override { return false; }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onCreate();
    void onShow();

    QLabel* version_ = nullptr;
    QLabel* credits_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* tip_ = nullptr;
    ImageButton* helpButton_ = nullptr;
    ImageButton* backButton_ = nullptr;
};

} // namespace launcher::screens
