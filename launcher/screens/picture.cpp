#include "launcher/screens/picture.h"

#include "launcher/core/cd_file.h"

#include <QBuffer>
#include <QImageReader>

namespace launcher::screens {
namespace {

// The largest picture a screen shows is 640 by 480 in 24 bits; a file far over that is no
// picture of the CD.
constexpr std::uintmax_t kPictureLimit = 64 * 1024 * 1024;

} // namespace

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

QImage readCdPicture(const common::medium::Medium& medium, std::string_view dataName) {
    const core::CdFile file = core::readCdFile(medium, dataName, kPictureLimit);
    if (!file)
        return {};
    QByteArray bytes = QByteArray::fromRawData(file.bytes.data(), qsizetype(file.bytes.size()));
    QBuffer buffer(&bytes);
    // The format hint spares the scan of the image plugins; the content still decides.
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

QImage decodeCdPicture(const common::medium::Medium& medium, std::string_view dataName) {
    QImage image = readCdPicture(medium, dataName);
    if (image.isNull())
        return image;
    // The form the screen's pixmaps take, so the GUI thread only wraps it.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace launcher::screens
