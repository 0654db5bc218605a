/*
 * Paints one demo list row into a small white image and checks the result pixel by pixel. render()
 * leaves white space above and below the row, so expectOutsideUntouched() can tell whether the
 * painting spilled over. Three of the tests use an icon that is half transparent and half red,
 * which shows in one picture that the icon was drawn and what stands behind its transparent part.
 */
#include "demobrowser/dialogs/look.h"
#include "demobrowser/dialogs/row_painter.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using namespace demobrowser::dialogs;

constexpr int kWidth = 200;

// Left half transparent (its hidden colour is white), right half red.
QImage halfIcon() {
    // The icon is 32 pixels wide but its cell is 16, so x = 3 in the cell falls in the transparent
    // half and x = 12 in the red half.
    QImage icon(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon.setPixel(x, y, x < 16 ? qRgba(255, 255, 255, 0) : qRgb(255, 0, 0));
    return icon;
}

// The row drawn at y = 16 of a 48-pixel-high white image.
QImage render(const QImage& icon, const QString& text, bool selected) {
    QImage image(kWidth, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintDemoRow(p, QRect(0, 16, kWidth, kListFontHeight), icon, text, selected, listFont());
    return image;
}

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

void expectOutsideUntouched(const QImage& image) {
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(at(image, x, 15), QColor(Qt::white)) << x;
        EXPECT_EQ(at(image, x, 32), QColor(Qt::white)) << x;
    }
}

TEST(DemoRow, SelectedRowIsBlackFromSixteenWithLightText) {
    const QImage image = render(halfIcon(), "MMMM", true);
    expectOutsideUntouched(image);
    // Icon cell: colour image only (transparent part black), its lowest line panel grey.
    EXPECT_EQ(at(image, 3, 20), QColor(Qt::black));
    EXPECT_EQ(at(image, 12, 20), QColor(255, 0, 0));
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(at(image, x, 31), kPanelGrey) << x;
    // The band: black or light-grey text on it, from x = 16 to the right edge.
    bool text = false;
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < kWidth; ++x) {
            const QColor c = at(image, x, y);
            // Equal channels up to 200 rule out red from the icon and white left from the fill,
            // while blends of black and the text colour pass. ASSERT stops at the first bad pixel
            // instead of reporting up to 2944 of them.
            ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue() && c.red() <= 200) << x << "," << y;
            text = text || c == kSelectedText;
        }
    EXPECT_TRUE(text);
    EXPECT_EQ(at(image, kWidth - 1, 31), QColor(Qt::black));
    EXPECT_EQ(at(image, 16, 16), QColor(Qt::black));
}

TEST(DemoRow, UnselectedRowIsGreyWithDarkText) {
    const QImage image = render(halfIcon(), "MMMM", false);
    expectOutsideUntouched(image);
    // The mask keeps the transparent half grey.
    EXPECT_EQ(at(image, 3, 20), kPanelGrey);
    EXPECT_EQ(at(image, 12, 20), QColor(255, 0, 0));
    bool text = false;
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < kWidth; ++x) {
            const QColor c = at(image, x, y);
            // The bounds shut out the black of a selected band and the white of the unpainted
            // image.
            ASSERT_TRUE(c.red() >= 50 && c.red() <= 230) << x << "," << y;
            text = text || c == kRowText;
        }
    EXPECT_TRUE(text);
    EXPECT_EQ(at(image, kWidth - 1, 24), kPanelGrey);
}

TEST(DemoRow, EmptyNameStillShowsIconAndBand) {
    const QImage image = render(halfIcon(), "", true);
    EXPECT_EQ(at(image, 12, 20), QColor(255, 0, 0));
    // With no text, a sampled pixel that is not black can only come from the band itself.
    for (int x = 16; x < kWidth; x += 7)
        EXPECT_EQ(at(image, x, 24), QColor(Qt::black)) << x;
}

TEST(DemoRow, WithoutIconTheCellStaysGrey) {
    const QImage image = render(QImage(), "Name", true);
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(at(image, x, y), kPanelGrey);
}

} // namespace
