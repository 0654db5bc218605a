#pragma once

#include "common/medium/medium.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <memory>
#include <string_view>

namespace launcher::screens {

// A picture of the CD, kept as it was read until it is first drawn. Expanding a
// full-screen 8-bit picture to the display's pixel format takes four times the memory
// of the file, and most screens are never shown during start-up. Copies share the
// picture and its expansion.
class Picture {
  public:
    Picture() = default;
    explicit Picture(QImage image);

    bool isNull() const { return !shared_; }
    QSize size() const;
    // The picture as drawn; the first call expands it. GUI thread only.
    const QPixmap& pixmap() const;
    bool isExpanded() const { return shared_ && shared_->image.isNull(); }

  private:
    struct Shared {
        QImage image; // until expanded
        QPixmap pixmap;
    };
    std::shared_ptr<Shared> shared_;
};

// A picture of the CD as its file holds it (8-bit pictures stay indexed); a null image
// when it is missing or cannot be read. Any thread.
QImage readCdPicture(const common::medium::Medium& medium, std::string_view dataName);
// The same in the format the screens draw it.
QImage decodeCdPicture(const common::medium::Medium& medium, std::string_view dataName);

} // namespace launcher::screens
