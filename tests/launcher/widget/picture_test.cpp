/*
 * Checks that a Picture keeps its image as read until pixmap() is first called, and that copies
 * share the result of that one expansion. The tests use a tiny palette image whose two colours sit
 * at known pixels.
 */
#include "launcher/screens/picture.h"

#include <QColor>

#include <gtest/gtest.h>

using launcher::screens::Picture;

namespace {

QImage indexedPicture(QRgb first, QRgb second) {
    QImage image(3, 2, QImage::Format_Indexed8);
    image.setColorTable({first, second});
    image.fill(0);
    // Only the bottom right pixel uses the second colour; the other five keep the first.
    image.setPixel(2, 1, 1);
    return image;
}

TEST(Picture, ANullImageGivesANullPicture) {
    // The braces matter: with round brackets this would declare a function.
    Picture picture{QImage()};
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(picture.pixmap().isNull());
    EXPECT_EQ(picture.size(), QSize());
    EXPECT_TRUE(Picture().pixmap().isNull());
}

TEST(Picture, StaysAsReadUntilFirstDrawn) {
    Picture picture(indexedPicture(qRgb(10, 20, 30), qRgb(200, 100, 0)));
    EXPECT_FALSE(picture.isNull());
    EXPECT_FALSE(picture.isExpanded());
    EXPECT_EQ(picture.size(), QSize(3, 2));

    QImage drawn = picture.pixmap().toImage();
    EXPECT_TRUE(picture.isExpanded());
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(drawn.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(drawn.pixel(2, 1), qRgb(200, 100, 0));
}

TEST(Picture, CopiesShareOneExpansion) {
    Picture first(indexedPicture(qRgb(0, 0, 0), qRgb(255, 255, 255)));
    Picture second = first;
    // Expanding through the copy must show in the original too. Equal cache keys mean the same
    // pixmap data, not just equal pixels.
    const qint64 key = second.pixmap().cacheKey();
    EXPECT_TRUE(first.isExpanded());
    EXPECT_EQ(first.pixmap().cacheKey(), key);
}

TEST(Picture, KeepsTransparencyOfThePalette) {
    Picture picture(indexedPicture(qRgba(0, 0, 0, 0), qRgb(255, 0, 0)));
    QImage drawn = picture.pixmap().toImage();
    EXPECT_TRUE(drawn.hasAlphaChannel());
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_EQ(drawn.pixel(2, 1), qRgb(255, 0, 0));
}

} // namespace
