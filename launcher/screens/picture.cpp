#include "launcher/screens/picture.h"

#include "common/cdpath.h"

#include <QImageReader>

namespace launcher::screens {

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
        shared_->image = QImage();
    }
    return shared_->pixmap;
}

QImage readCdPicture(std::string_view dataName) {
    // The format hint spares the scan of the image plugins; the content still decides.
    QImageReader reader(QString::fromStdString(common::resolveCdPath(dataName).string()), "bmp");
    return reader.read();
}

QImage decodeCdPicture(std::string_view dataName) {
    QImage image = readCdPicture(dataName);
    if (image.isNull())
        return image;
    // The form the screen's pixmaps take, so the GUI thread only wraps it.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace launcher::screens
