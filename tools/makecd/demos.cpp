// The demo folders of the demo browser: OUTDIR/demos/, one folder per demo with its
// description file, icon, picture, detail text and small install and run scripts that
// log how they were started.
#include "tools/makecd/makecd.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <string>

namespace fs = std::filesystem;

namespace makecd {
namespace {

void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An icon file with one 32×32 and one 16×16 image, 32 bits with alpha and the AND mask.
std::string icoBytes(const QImage& art) {
    const int sizes[] = {32, 16};
    std::string images[2];
    for (int i = 0; i < 2; ++i) {
        const int s = sizes[i];
        QImage image = art.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
        std::string& out = images[i];
        put32(out, 40);
        put32(out, uint32_t(s));
        put32(out, uint32_t(s * 2));
        put16(out, 1);
        put16(out, 32);
        for (int k = 0; k < 6; ++k)
            put32(out, 0);
        for (int y = s - 1; y >= 0; --y)
            for (int x = 0; x < s; ++x) {
                QRgb c = image.pixel(x, y);
                const bool clear = qAlpha(c) == 0;
                out += char(clear ? 0 : qBlue(c));
                out += char(clear ? 0 : qGreen(c));
                out += char(clear ? 0 : qRed(c));
                out += char(qAlpha(c));
            }
        const int maskRow = ((s + 31) / 32) * 4;
        for (int y = s - 1; y >= 0; --y) {
            std::string row(size_t(maskRow), '\0');
            for (int x = 0; x < s; ++x)
                if (qAlpha(image.pixel(x, y)) == 0)
                    row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
            out += row;
        }
    }
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, 2);
    uint32_t offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        out += char(sizes[i]);
        out += char(sizes[i]);
        out += char(0);
        out += char(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, uint32_t(images[i].size()));
        put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    return out + images[0] + images[1];
}

QImage iconArt(QColor colour, char letter) {
    QImage art(64, 64, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(200), 3));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
    QFont font;
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(art.rect(), Qt::AlignCenter, QString(QChar(letter)));
    return art;
}

// A small scene: sky, hills, a sun, and the demo's name.
QImage scene(const QString& title, QColor sky, QColor ground, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, sky.darker(180));
    gradient.setColorAt(1, sky.lighter(130));
    p.fillRect(image.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 220, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.75, height * 0.3), height * 0.12, height * 0.12);
    QPainterPath hills;
    hills.moveTo(0, height);
    hills.lineTo(0, height * 0.7);
    hills.cubicTo(width * 0.3, height * 0.45, width * 0.5, height * 0.9, width, height * 0.6);
    hills.lineTo(width, height);
    p.setBrush(ground);
    p.drawPath(hills);
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 8, width, 30), Qt::AlignCenter, title);
    return image;
}

// A picture in the 16 colours of a VGA screen, drawn with those colours only.
QImage vgaScene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    QPainter p(&image);
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRect(i * width / 8, height / 2, width / 8, height / 2),
                   QColor((i & 4) ? 255 : 0, (i & 2) ? 255 : 0, (i & 1) ? 255 : 0));
    p.fillRect(QRect(10, 10, width - 20, height / 2 - 20), QColor(192, 192, 192));
    p.setPen(Qt::black);
    p.drawRect(QRect(10, 10, width - 21, height / 2 - 21));
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.drawText(QRect(10, 10, width - 20, height / 2 - 20), Qt::AlignCenter, "TIDEWORKS");
    return image;
}

std::string script(const std::string& action) {
    return "#!/bin/sh\n"
           "# Stands in for the demo's " +
           action +
           " program: records its folder and arguments.\n"
           "log=\"${VANTREL_DEMO_LOG:-$PWD/demo.log}\"\n"
           "{ printf '%s\\t%s' " +
           action +
           " \"$PWD\"; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; "
           "printf '\\n'; } >> \"$log\"\n";
}

void writeScript(const fs::path& file, const std::string& action) {
    writeFile(file, script(action));
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

// Lines of 300 characters, over 1,000 in all, in Windows-1252 with CR LF.
std::string longDetail() {
    std::string text = "Starfall: Into the Rift - shareware episode (caf\xE9 edition)\r\n\r\n";
    const std::string words = "Pilot a salvage skiff through the broken rings of Veyra, dodge the wardens, "
                              "and haul what you find back to the station before the rift closes again. ";
    for (int line = 0; line < 5; ++line) {
        std::string l = "Part " + std::to_string(line + 1) + ": ";
        while (l.size() < 300)
            l += words;
        l.resize(300);
        text += l + "\r\n";
    }
    text += "\r\nInstall copies the episode to your disk; Run starts it from the CD.\r\n";
    return text;
}

void writeDemos(const fs::path& outRoot) {
    const fs::path root = outRoot / "demos";
    fs::remove_all(root);

    // A full demo: every key, an 8-bit picture, a long detail text, quoted arguments.
    const fs::path starfall = root / "starfall";
    writeFile(starfall / "starfall.ini", "[Setup]\r\n"
                                         "AppName = Starfall: Into the Rift\r\n"
                                         "Detail=starfall.txt\r\n"
                                         "Icon=starfall.ico\r\n"
                                         "Picture=shot.bmp\r\n"
                                         "Install=install.sh --target \"C:\\Games\\Star fall\" /quiet\r\n"
                                         "Run=run.sh -level 1\r\n");
    writeFile(starfall / "starfall.txt", longDetail());
    writeFile(starfall / "starfall.ico", icoBytes(iconArt(QColor(40, 90, 200), 'S')));
    writeBmp(starfall / "shot.bmp", scene("STARFALL", QColor(40, 60, 160), QColor(30, 110, 40), 200, 150), 8);
    writeScript(starfall / "install.sh", "install");
    writeScript(starfall / "run.sh", "run");

    // Upper-case description file and a true-colour picture.
    const fs::path marsh = root / "IronMarsh";
    writeFile(marsh / "IRONMARSH.INI", "[setup]\r\n"
                                       "appname=\"Iron Marsh\"\r\n"
                                       "detail=readme.txt\r\n"
                                       "icon=MARSH.ICO\r\n"
                                       "picture=marsh.bmp\r\n"
                                       "install=setup.sh\r\n"
                                       "run=marsh.sh\r\n");
    writeFile(marsh / "readme.txt",
              "Iron Marsh\r\n\r\nA swamp full of rusted machines.\r\nA 24-bit picture.\r\n");
    writeFile(marsh / "MARSH.ICO", icoBytes(iconArt(QColor(130, 90, 40), 'M')));
    writeBmp(marsh / "marsh.bmp", scene("IRON MARSH", QColor(90, 120, 90), QColor(70, 60, 30), 200, 150), 24);
    writeScript(marsh / "setup.sh", "install");
    writeScript(marsh / "marsh.sh", "run");

    // No display name; a 4-bit picture.
    const fs::path tide = root / "tideworks";
    writeFile(tide / "tideworks.ini", "[setup]\r\n"
                                      "detail=about.txt\r\n"
                                      "icon=tide.ico\r\n"
                                      "picture=tide.bmp\r\n"
                                      "install=install.sh\r\n"
                                      "run=run.sh\r\n");
    writeFile(tide / "about.txt", "Tideworks (no name in its description file)\r\nA 4-bit picture.\r\n");
    writeFile(tide / "tide.ico", icoBytes(iconArt(QColor(0, 140, 140), 'T')));
    writeBmp(tide / "tide.bmp", vgaScene(160, 120), 4);
    writeScript(tide / "install.sh", "install");
    writeScript(tide / "run.sh", "run");

    // No picture.
    const fs::path quarry = root / "quarry";
    writeFile(quarry / "quarry.ini", "[setup]\r\n"
                                     "appname=Quarry Run\r\n"
                                     "detail=quarry.txt\r\n"
                                     "icon=quarry.ico\r\n"
                                     "install=install.sh\r\n"
                                     "run='run.sh' --fast\r\n");
    writeFile(quarry / "quarry.txt", "Quarry Run\r\n\r\nThis demo has no picture.\r\n");
    writeFile(quarry / "quarry.ico", icoBytes(iconArt(QColor(150, 150, 150), 'Q')));
    writeScript(quarry / "install.sh", "install");
    writeScript(quarry / "run.sh", "run");

    // No install command: only Run.
    const fs::path lanterns = root / "lanterns";
    writeFile(lanterns / "lanterns.ini", "[setup]\r\n"
                                         "appname=Lanterns of Oss\r\n"
                                         "detail=lanterns.txt\r\n"
                                         "icon=lanterns.ico\r\n"
                                         "picture=lanterns.bmp\r\n"
                                         "run=play.sh\r\n");
    writeFile(lanterns / "lanterns.txt", "Lanterns of Oss\r\n\r\nNothing to install: press Run.\r\n");
    writeFile(lanterns / "lanterns.ico", icoBytes(iconArt(QColor(200, 120, 20), 'L')));
    writeBmp(lanterns / "lanterns.bmp", scene("LANTERNS", QColor(20, 20, 60), QColor(60, 30, 60), 180, 180),
             8);
    writeScript(lanterns / "play.sh", "run");

    // Not demos: a dot folder with its description file, a folder without one.
    writeFile(root / ".cache" / ".cache.ini", "[setup]\r\nappname=Hidden\r\n");
    writeFile(root / "extras" / "notes.txt", "Not a demo: no extras.ini here.\r\n");
}

} // namespace

MAKECD_GENERATOR("demos", writeDemos);

} // namespace makecd
