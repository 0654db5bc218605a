#include "launcher/screens/picture.h"

#include "launcher/core/cd_file.h"
#include "launcher/core/indexed_bitmap.h"
#include "launcher/platform/populated_memory.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace launcher::screens {
namespace {

// The largest picture a screen shows is 640 by 480 in 24 bits; a file far over that is no
// picture of the CD.
constexpr std::uintmax_t kPictureLimit = 64 * 1024 * 1024;

std::span<const std::uint8_t> bytesOf(const core::CdFile& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()};
}

// Drawn: expanded in one pass into memory made whole at once, in the format the screens'
// pixmaps take, so the GUI thread only wraps it.
QImage expandedImage(std::span<const std::uint8_t> file, const core::IndexedBitmap& bitmap) {
    const std::size_t pixels = std::size_t(bitmap.width) * std::size_t(bitmap.height);
    void* memory = platform::allocatePopulated(pixels * sizeof(QRgb));
    QImage image =
        memory ? QImage(static_cast<uchar*>(memory), bitmap.width, bitmap.height, qsizetype(bitmap.width) * 4,
                        QImage::Format_RGB32, platform::freePopulated, memory)
               : QImage(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    expandIndexedBitmap(file, bitmap, {reinterpret_cast<std::uint32_t*>(image.bits()), pixels},
                        std::size_t(image.bytesPerLine()) / 4);
    return image;
}

// Not drawn soon: kept indexed, a quarter of the memory.
QImage indexedImage(std::span<const std::uint8_t> file, const core::IndexedBitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.setColorTable(QList<QRgb>(bitmap.colours.begin(), bitmap.colours.end()));
    for (int y = 0; y < bitmap.height; ++y) {
        const std::span<const std::uint8_t> row = bitmap.row(file, y);
        std::copy(row.begin(), row.end(), image.scanLine(y));
    }
    return image;
}

QImage decodedByToolkit(const core::CdFile& file, bool drawn) {
    QByteArray bytes = QByteArray::fromRawData(file.bytes.data(), qsizetype(file.bytes.size()));
    QBuffer buffer(&bytes);
    // The format hint puts the BMP reader first; the content still decides.
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    if (!drawn || image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QImage decoded(const common::medium::Medium& medium, std::string_view dataName, bool drawn) {
    const core::CdFile file = core::readCdFile(medium, dataName, kPictureLimit);
    if (!file)
        return {};
    // The CD's own pictures; anything else is the toolkit's to read.
    if (const auto bitmap = core::readIndexedBitmap(bytesOf(file)))
        return drawn ? expandedImage(bytesOf(file), *bitmap) : indexedImage(bytesOf(file), *bitmap);
    return decodedByToolkit(file, drawn);
}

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
    return decoded(medium, dataName, false);
}

QImage decodeCdPicture(const common::medium::Medium& medium, std::string_view dataName) {
    return decoded(medium, dataName, true);
}

} // namespace launcher::screens
