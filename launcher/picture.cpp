/*
 * Holds an image and converts it to a pixmap on the first pixmap() call, not before.
 */
#include "launcher/picture.h"

namespace launcher {

Picture::Picture(QImage image) {
    if (!image.isNull())
        shared_ = std::make_shared<Shared>(Shared{std::move(image), {}});
}

QSize Picture::size() const {
    if (!shared_)
        return {};
    return isExpanded() ? shared_->pixmap.size() : shared_->image.size();
}

const QPixmap& Picture::pixmap() const {
    static const QPixmap none;
    if (!shared_)
        return none;
    if (!shared_->image.isNull()) {
        shared_->pixmap = QPixmap::fromImage(std::move(shared_->image));
        // Null marks the conversion as done, so later calls return the same pixmap.
        shared_->image = QImage();
    }
    return shared_->pixmap;
}

} // namespace launcher
