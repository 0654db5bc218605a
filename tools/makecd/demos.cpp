// The demo folders of the demo browser: OUTDIR/demos/, one folder per demo with its
// description file, icon, picture, detail text and small install and run scripts that
// log how they were started.
#include "tools/makecd/makecd.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace makecd {
namespace {

// Draws the icon at 64x64, twice the size writeIcon stores, so that scaling down smooths its
// edges. Like the other drawing functions here it draws text, for which Qt needs a QGuiApplication
// to exist.
QImage iconArt(QColor colour, char letter) {
    QImage art(64, 64, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; this also leaves the corners outside the rounded square
    // transparent.
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(200), 3));
    // The inset of 4 leaves room for the outline, 3 wide, half of which falls outside the
    // rectangle.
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
    // Starts undefined too, but the gradient below covers every pixel.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, sky.darker(180));
    gradient.setColorAt(1, sky.lighter(130));
    p.fillRect(image.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 220, 90));
    p.setPen(Qt::NoPen);
    // Sizes follow the picture: at 200x150 the sun's centre is (150, 45) and its radius 18.
    p.drawEllipse(QPointF(width * 0.75, height * 0.3), height * 0.12, height * 0.12);
    QPainterPath hills;
    // The outline runs up the left edge, along the curve and down the right edge; filling closes
    // it along the bottom. At a height of 150 the curve starts at 105 and ends at 90.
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
    // Ten colours are used: the eight bars, the dark blue ground and the light grey panel. That is
    // below 16, so writeBmp can keep them exactly at 4 bits.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    QPainter p(&image);
    // The bits of i switch red (4), green (2) and blue (1), so bar 6 is yellow. At a width of 160
    // each bar is 20 wide; a width that 8 does not divide would leave gaps in the ground colour.
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRect(i * width / 8, height / 2, width / 8, height / 2),
                   QColor((i & 4) ? 255 : 0, (i & 2) ? 255 : 0, (i & 1) ? 255 : 0));
    p.fillRect(QRect(10, 10, width - 20, height / 2 - 20), QColor(192, 192, 192));
    p.setPen(Qt::black);
    // Qt draws a one-pixel outline one pixel wider and higher than the rectangle given, so 21
    // instead of 20 keeps it on the panel's outermost pixels.
    p.drawRect(QRect(10, 10, width - 21, height / 2 - 21));
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    // Smoothed letters would blend black into grey and add shades outside the 16 colours.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.drawText(QRect(10, 10, width - 20, height / 2 - 20), Qt::AlignCenter, "TIDEWORKS");
    return image;
}

// Builds a shell script that appends one line per start: the action, the folder and each argument,
// separated by tabs. Started in /d with "-level 1", the run script logs run, /d, -level and 1. An
// argument with spaces stays in one field, which shows how the caller split its command line. The
// log is demo.log in the current folder unless VANTREL_DEMO_LOG names another. The action goes
// into the shell text unquoted, so it must be a plain word.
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
    // Adds the execute bits to those the file already has, so its read and write permissions stay.
    // The file must exist by now.
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

// Lines of 300 characters, over 1,000 in all, in Windows-1252 with CR LF.
std::string longDetail() {
    // \xE9 is é as a single Windows-1252 byte, not UTF-8. The space after it matters: a hex digit
    // there would be read as part of the escape.
    std::string text = "Starfall: Into the Rift - shareware episode (caf\xE9 edition)\r\n\r\n";
    const std::string words = "Pilot a salvage skiff through the broken rings of Veyra, dodge the wardens, "
                              "and haul what you find back to the station before the rift closes again. ";
    for (int line = 0; line < 5; ++line) {
        std::string l = "Chapter " + std::to_string(line + 1) + ": ";
        // Overshoots 300 and is then cut to exactly 300, in the middle of a word if need be. Five
        // such lines give 1,500 characters.
        while (l.size() < 300)
            l += words;
        l.resize(300);
        text += l + "\r\n";
    }
    text += "\r\nInstall copies the episode to your disk; Run starts it from the CD.\r\n";
    return text;
}

void writeIcon(const fs::path& file, QColor colour, char letter) {
    // QImage::save does not create folders, so the icon's folder is made here.
    fs::create_directories(file.parent_path());
    const QImage icon =
        iconArt(colour, letter).scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The format is named outright, so it does not depend on the file's extension or its case.
    if (!icon.save(QString::fromStdString(file.string()), "ICO"))
        throw std::runtime_error("cannot write " + file.string());
}

// One demo folder as data. The description text repeats the names of the detail, icon, picture and
// script files, and nothing compares the two: change a name in both places.
struct Demo {
    const char* folder;
    const char* iniName;
    std::string ini;
    const char* detailName;
    std::string detail;
    const char* iconName;
    QColor iconColour;
    char letter;
    const char* pictureName; // none when null
    QImage picture;
    // Must be 4, 8 or 24, or writeBmp throws. Without a picture it is not read, so 0 will do.
    int bits;
    std::vector<std::pair<const char*, const char*>> scripts; // file, what it stands for
};

void writeDemos(const fs::path& outRoot) {
    const fs::path root = outRoot / "demos";
    // Starts from an empty folder, so files of a demo since renamed or removed do not linger.
    // Anything else put there is lost as well.
    fs::remove_all(root);
    // The pictures are drawn while this table is built, before the first file is written.
    const Demo demos[] = {
        // Every key, an 8-bit picture, a long detail text, quoted arguments.
        {"starfall",
         "starfall.ini",
         "[Setup]\r\nAppName = Starfall: Into the Rift\r\nDetail=starfall.txt\r\nIcon=starfall.ico\r\n"
         "Picture=shot.bmp\r\nInstall=install.sh --target \"C:\\Games\\Star fall\" /quiet\r\n"
         "Run=run.sh -level 1\r\n",
         "starfall.txt",
         longDetail(),
         "starfall.ico",
         QColor(40, 90, 200),
         'S',
         "shot.bmp",
         scene("STARFALL", QColor(40, 60, 160), QColor(30, 110, 40), 200, 150),
         8,
         {{"install.sh", "install"}, {"run.sh", "run"}}},
        // An upper-case description file and a true-colour picture.
        {"IronMarsh",
         "IRONMARSH.INI",
         "[setup]\r\nappname=\"Iron Marsh\"\r\ndetail=readme.txt\r\nicon=MARSH.ICO\r\npicture=marsh.bmp\r\n"
         "install=setup.sh\r\nrun=marsh.sh\r\n",
         "readme.txt",
         "Iron Marsh\r\n\r\nA swamp full of rusted machines.\r\nA 24-bit picture.\r\n",
         "MARSH.ICO",
         QColor(130, 90, 40),
         'M',
         "marsh.bmp",
         scene("IRON MARSH", QColor(90, 120, 90), QColor(70, 60, 30), 200, 150),
         24,
         {{"setup.sh", "install"}, {"marsh.sh", "run"}}},
        // No display name; a 4-bit picture.
        {"tideworks",
         "tideworks.ini",
         "[setup]\r\ndetail=about.txt\r\nicon=tide.ico\r\npicture=tide.bmp\r\ninstall=install.sh\r\n"
         "run=run.sh\r\n",
         "about.txt",
         "Tideworks (no name in its description file)\r\nA 4-bit picture.\r\n",
         "tide.ico",
         QColor(0, 140, 140),
         'T',
         "tide.bmp",
         vgaScene(160, 120),
         4,
         {{"install.sh", "install"}, {"run.sh", "run"}}},
        // No picture.
        {"quarry",
         "quarry.ini",
         "[setup]\r\nappname=Quarry Run\r\ndetail=quarry.txt\r\nicon=quarry.ico\r\ninstall=install.sh\r\n"
         "run='run.sh' --fast\r\n",
         "quarry.txt",
         "Quarry Run\r\n\r\nThis demo has no picture.\r\n",
         "quarry.ico",
         QColor(150, 150, 150),
         'Q',
         nullptr,
         QImage(),
         0,
         {{"install.sh", "install"}, {"run.sh", "run"}}},
        // No install command: only Run.
        {"lanterns",
         "lanterns.ini",
         "[setup]\r\nappname=Lanterns of Oss\r\ndetail=lanterns.txt\r\nicon=lanterns.ico\r\n"
         "picture=lanterns.bmp\r\nrun=play.sh\r\n",
         "lanterns.txt",
         "Lanterns of Oss\r\n\r\nNothing to install: press Run.\r\n",
         "lanterns.ico",
         QColor(200, 120, 20),
         'L',
         "lanterns.bmp",
         scene("LANTERNS", QColor(20, 20, 60), QColor(60, 30, 60), 180, 180),
         8,
         {{"play.sh", "run"}}},
    };
    for (const Demo& demo : demos) {
        const fs::path folder = root / demo.folder;
        // writeFile creates the demo's folder along with its first file.
        writeFile(folder / demo.iniName, demo.ini);
        writeFile(folder / demo.detailName, demo.detail);
        writeIcon(folder / demo.iconName, demo.iconColour, demo.letter);
        if (demo.pictureName)
            writeBmp(folder / demo.pictureName, demo.picture, demo.bits);
        for (const auto& [file, action] : demo.scripts)
            writeScript(folder / file, action);
    }

    // Not demos: a dot folder with its description file, a folder without one.
    writeFile(root / ".cache" / ".cache.ini", "[setup]\r\nappname=Hidden\r\n");
    // The folder has a file in it, but no description file named after it.
    writeFile(root / "extras" / "notes.txt", "Not a demo: no extras.ini here.\r\n");
}

} // namespace

// writeDiscImages puts this folder on its ISO image, so the demos must be written before it runs.
MAKECD_GENERATOR("demos", writeDemos);

} // namespace makecd
