/*
 * Checks how a label treats "&" by comparing pixels. The text is drawn once through makeLabel and
 * once through a plain QLabel given the text it should end up looking like, and the two images
 * must be equal. Both helpers use the same font, text colour, area and black parent, so a
 * difference points to the handling of the text. For the underline, the test looks at where the
 * two images differ instead.
 */
#include "launcher/screens/label.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using launcher::screens::makeLabel;
using launcher::screens::sansFont;

namespace {

QImage drawn(QLabel* label) {
    // Comparing two QImages also compares their formats, so both drawings are brought to the same
    // one, without alpha.
    return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The label made for the screens, drawn on black.
QImage screenLabel(const QString& text) {
    QWidget parent;
    parent.setStyleSheet("background: black");
    parent.resize(200, 40);
    QLabel* label = makeLabel(&parent, {0, 0, 160, 24}, text, Qt::white, sansFont(15),
                              launcher::screens::LabelSize::Fixed);
    return drawn(label);
}

// What a label showing the text as it stands draws.
QImage plainLabel(const QString& text) {
    QWidget parent;
    parent.setStyleSheet("background: black");
    parent.resize(200, 40);
    // The parent deletes the label on return; the grabbed image is a copy and outlives it.
    auto* label = new QLabel(text, &parent);
    label->setGeometry(0, 0, 160, 24);
    label->setFont(sansFont(15));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return drawn(label);
}

struct Shown {
    const char* text;
    const char* looksLike;
};

class AmpersandInLabel : public testing::TestWithParam<Shown> {};

TEST_P(AmpersandInLabel, ShowsAsWindowsLabelsDo) {
    EXPECT_EQ(screenLabel(GetParam().text), plainLabel(GetParam().looksLike)) << GetParam().text;
}

// A doubled "&" draws one, so four draw two, and a single "&" at the end draws nothing.
INSTANTIATE_TEST_SUITE_P(Texts, AmpersandInLabel,
                         testing::Values(Shown{"Ready", "Ready"}, Shown{"R&&D", "R&D"}, Shown{"&&&&", "&&"},
                                         Shown{"Tip&", "Tip"}, Shown{"", ""}));

// "&T" is "T" underlined: the two differ, and only below the letter's middle.
TEST(AmpersandInLabel, UnderlinesTheNextCharacter) {
    const QImage marked = screenLabel("&T");
    const QImage plain = plainLabel("T");
    ASSERT_EQ(marked.size(), plain.size());
    // Starts one past the last row, so that the first differing pixel lowers it.
    int differing = 0, highest = marked.height();
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                highest = std::min(highest, y);
            }
    // Needed beside the next check, which would also pass if no pixel differed and highest kept
    // its starting value.
    EXPECT_GT(differing, 0);
    EXPECT_GE(highest, marked.height() / 2);
}

} // namespace
