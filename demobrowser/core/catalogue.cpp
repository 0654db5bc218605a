/*
 * Turns the sub-folders of one medium folder into the list of demos to show. buildCatalogue scans
 * first, then loads the found folders in turn: the description file is read once, its setup values
 * are taken from that text, and the icon and picture they name are resolved, read within a size
 * limit and decoded. An error while a sub-folder is listed or a file is read costs that folder,
 * those values or that image, and the rest of the catalogue is still built.
 */
#include "demobrowser/core/catalogue.h"

#include "common/text.h"

#include "demobrowser/core/data_name.h"
#include "demobrowser/core/ini.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

namespace demobrowser::core {
namespace {

namespace medium = common::medium;

// The bytes of the file a description value names, or nothing when there is none or it
// cannot be read whole within `limit`: an icon or a picture is shown or left out, never an error.
std::optional<std::string> readNamedFile(const medium::Medium& medium, const std::string& name,
                                         const std::string& folder, std::uint64_t limit) {
    const std::optional<std::string> path = resolveDataName(medium, name, folder);
    if (!path)
        return std::nullopt;
    try {
        return medium::readWholeFile(medium, *path, limit);
    } catch (const medium::MediumError&) {
        return std::nullopt;
    }
}

std::string suffixOf(std::string_view name) {
    // The last dot or separator decides, so a dot in a folder's name is not taken for the start of
    // a suffix: "art\Demo.ICO" gives "ico", "art.old\demo" gives nothing.
    const std::size_t dot = name.find_last_of(".\\/");
    if (dot == std::string_view::npos || name[dot] != '.')
        return {};
    std::string suffix(name.substr(dot + 1));
    for (char& c : suffix)
        c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    return suffix;
}

} // namespace

std::vector<DemoFolder> scanDemoFolders(const medium::Medium& medium, std::string_view root) {
    std::vector<medium::Entry> entries;
    try {
        entries = medium.list(root);
    } catch (const medium::MediumError&) {
        return {};
    }
    std::vector<DemoFolder> found;
    for (const medium::Entry& folder : entries) {
        if (folder.name.empty() || folder.name.front() == '.' || folder.kind != medium::EntryKind::folder)
            continue;
        std::vector<medium::Entry> inside;
        try {
            inside = medium.list(medium::joinMediumPath(root, folder.name));
        } catch (const medium::MediumError&) {
            // One unreadable sub-folder is passed over; only a root that cannot be listed leaves
            // the result empty.
            continue;
        }
        const std::string ini = folder.name + ".ini";
        const medium::Entry* file = nullptr;
        // The exact spelling wins wherever it stands in the listing; failing that, the first match
        // without regard to case is kept. In a folder "Foo" that lists "FOO.INI" before "Foo.ini",
        // `file` moves on to the second.
        for (const medium::Entry& e : inside)
            if (e.kind == medium::EntryKind::file &&
                (e.name == ini || (!file && common::equalsIgnoringAsciiCase(e.name, ini))))
                file = &e;
        if (file)
            found.push_back({folder.name, file->name});
    }
    return found;
}

QImage iconFromBytes(std::string_view bytes, std::string_view suffix) {
    // fromRawData does not copy, so `bytes` must stay alive until the last read below.
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArray(suffix.data(), qsizetype(suffix.size())));
    // An icon file holds several sizes; take a 32×32 one when there is one, else the first.
    QImage chosen;
    // A format that cannot count its images reports 0 and may not be able to jump either, so at
    // least one round is made and a failed jump to image 0 is let pass. A failed jump to a later
    // image ends the loop.
    for (int i = 0, n = std::max(1, reader.imageCount()); i < n; ++i) {
        if (!reader.jumpToImage(i) && i > 0)
            break;
        QImage image = reader.read();
        if (image.isNull())
            continue;
        // Among 32×32 images the deepest wins, the earlier one at equal depth. Given 16×16, then
        // 32×32 at 8 bits, then 32×32 at 32 bits, each replaces the one before; a 48×48 after them
        // changes nothing.
        if (chosen.isNull() || (image.size() == QSize(32, 32) && chosen.size() != QSize(32, 32)) ||
            (image.size() == QSize(32, 32) && image.depth() > chosen.depth()))
            chosen = image;
    }
    if (chosen.isNull())
        return {};
    chosen = chosen.convertToFormat(QImage::Format_ARGB32);
    // Width and height are scaled separately, so a 64×32 image is squeezed into the square.
    if (chosen.size() != QSize(32, 32))
        chosen = chosen.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return chosen;
}

DemoEntry loadDemoEntry(const medium::Medium& medium, const std::string& folder, const std::string& iniName) {
    DemoEntry entry;
    entry.folder = folder;
    const std::optional<std::filesystem::path> local = medium.localPath(folder);
    // Inside an image there is no path on disk, so the place joins both: origin "/cds/a.iso" and
    // folder "demos/foo" give "/cds/a.iso:demos/foo".
    entry.place = local ? local->string() : medium.origin().string() + ":" + folder;
    std::string text;
    try {
        text = medium::readWholeFile(medium, medium::joinMediumPath(folder, iniName), kDescriptionFileLimit);
    } catch (const medium::MediumError&) {
        // Read as an empty description: the demo is listed without its values.
    }
    entry.install = profileValue(text, "setup", "install");
    entry.detailFile = profileValue(text, "setup", "detail");
    entry.iconFile = profileValue(text, "setup", "icon");
    entry.displayName = profileValue(text, "setup", "appname");
    entry.pictureFile = profileValue(text, "setup", "picture");
    entry.run = profileValue(text, "setup", "run");
    // An empty name resolves to nothing, so the icon is then left unset. The suffix is taken from
    // the name as the description writes it, not from the path found.
    if (auto icon = readNamedFile(medium, entry.iconFile, folder, kIconFileLimit))
        entry.icon = iconFromBytes(*icon, suffixOf(entry.iconFile));
    if (auto picture = readNamedFile(medium, entry.pictureFile, folder, kPictureFileLimit))
        entry.picture = decodeDib({reinterpret_cast<const unsigned char*>(picture->data()), picture->size()});
    return entry;
}

std::vector<DemoEntry> buildCatalogue(const medium::Medium& medium, std::string_view root,
                                      const EntryAdded& added) {
    std::vector<DemoEntry> catalogue;
    for (const DemoFolder& folder : scanDemoFolders(medium, root)) {
        // `added` gets a reference into the growing vector. The next push_back may move the
        // entries, so a callback that needs one later must copy it or go by the index, which
        // counts from 0.
        catalogue.push_back(loadDemoEntry(medium, medium::joinMediumPath(root, folder.name), folder.iniName));
        if (added)
            added(catalogue.back(), int(catalogue.size()) - 1);
    }
    return catalogue;
}

} // namespace demobrowser::core
