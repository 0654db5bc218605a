/*
 * Builds the pair of buttons through one helper, so both get their object name and guarded click
 * in the same way.
 */
#include "launcher/screens/footer_buttons.h"

#include "launcher/screens/error_report.h"
#include "launcher/screens/image_button.h"

namespace launcher::screens {

namespace {

// The screen is the button's parent and the connection's context, so button and action both end
// with it.
ImageButton* makeButton(QWidget* screen, QRect geometry, const QString& hint, const char* name,
                        std::function<void()> action) {
    auto* button = new ImageButton(screen, geometry, hint);
    button->setObjectName(name);
    connectGuarded(button, &ImageButton::clicked, screen, std::move(action));
    return button;
}

} // namespace

FooterButtons makeFooterButtons(QWidget* screen, const QString& backHint, std::function<void()> help,
                                std::function<void()> back) {
    FooterButtons buttons;
    // Help ends at x 292 (158 + 134), 59 pixels before Back.
    buttons.help = makeButton(screen, {158, 405, 134, 27}, "Display Help", "helpButton", std::move(help));
    buttons.back = makeButton(screen, {351, 405, 134, 27}, backHint, "backButton", std::move(back));
    return buttons;
}

} // namespace launcher::screens
