#include "demobrowser/core/catalogue.h"

#include "common/cdpath.h"
#include "common/files.h"
#include "demobrowser/core/data_name.h"
#include "demobrowser/core/ini.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace fs = std::filesystem;

namespace demobrowser::core {
namespace {

// A data name of the description file, relative to the demo's folder; empty stays
// empty so that it names no file.
fs::path dataPath(const fs::path& folder, const std::string& name) {
    if (name.empty())
        return {};
    return resolveDataName(name, folder);
}

} // namespace

std::vector<DemoFolder> scanDemoFolders(const fs::path& root) {
    std::vector<DemoFolder> found;
    std::error_code ec;
    fs::directory_iterator it(root, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !it->is_directory(ec))
            continue;
        const std::string ini = name + ".ini";
        fs::path file = it->path() / ini;
        if (!fs::is_regular_file(file, ec))
            file = common::findEntryNoCase(it->path(), ini);
        if (!file.empty() && fs::is_regular_file(file, ec))
            found.push_back({name, file.filename().string()});
    }
    return found;
}

QImage loadIcon(const fs::path& file) {
    if (file.empty())
        return {};
    const common::FileBytes read = common::readWholeFile(file, kIconFileLimit);
    if (!read)
        return {};
    QByteArray bytes = QByteArray::fromRawData(read.bytes.data(), qsizetype(read.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name's ending picks the reader first, as it would for the file read by name.
    QImageReader reader(&buffer, QFileInfo(QFile::decodeName(file.c_str())).suffix().toLower().toLatin1());
    // An icon file holds several sizes; take a 32×32 one when there is one, else the first.
    QImage chosen;
    for (int i = 0, n = std::max(1, reader.imageCount()); i < n; ++i) {
        if (!reader.jumpToImage(i) && i > 0)
            break;
        QImage image = reader.read();
        if (image.isNull())
            continue;
        if (chosen.isNull() || (image.size() == QSize(32, 32) && chosen.size() != QSize(32, 32)) ||
            (image.size() == QSize(32, 32) && image.depth() > chosen.depth()))
            chosen = image;
    }
    if (chosen.isNull())
        return {};
    chosen = chosen.convertToFormat(QImage::Format_ARGB32);
    if (chosen.size() != QSize(32, 32))
        chosen = chosen.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return chosen;
}

DemoEntry loadDemoEntry(const fs::path& folder, const std::string& iniName) {
    DemoEntry entry;
    entry.folder = folder;
    const fs::path ini = folder / iniName;
    entry.install = readProfileString(ini, "setup", "install");
    entry.detailFile = readProfileString(ini, "setup", "detail");
    entry.iconFile = readProfileString(ini, "setup", "icon");
    entry.displayName = readProfileString(ini, "setup", "appname");
    entry.pictureFile = readProfileString(ini, "setup", "picture");
    entry.run = readProfileString(ini, "setup", "run");
    entry.icon = loadIcon(dataPath(folder, entry.iconFile));
    if (fs::path picture = dataPath(folder, entry.pictureFile); !picture.empty())
        entry.picture = loadDibFile(picture);
    return entry;
}

std::vector<DemoEntry> buildCatalogue(const fs::path& root, const EntryAdded& added) {
    std::error_code ec;
    const fs::path base = fs::absolute(root, ec);
    std::vector<DemoEntry> catalogue;
    for (const DemoFolder& folder : scanDemoFolders(base)) {
        catalogue.push_back(loadDemoEntry(base / folder.name, folder.iniName));
        if (added)
            added(catalogue.back(), int(catalogue.size()) - 1);
    }
    return catalogue;
}

} // namespace demobrowser::core
