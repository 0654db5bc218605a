// The launcher's side of the sample: OUTDIR/cd (pictures, cues, texts, levels).
#include "tools/makecd/launcher_texts.h"
#include "tools/makecd/makecd.h"
#include "tools/makecd/pictures.h"
#include "tools/makecd/quake_files.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace makecd {
namespace {

constexpr double kPi = 3.14159265358979323846;

void writeButton(const fs::path& images, const std::string& word, const QString& label, int w, int h) {
    writeBmp(images / ("fbf" + word + ".bmp"), pictures::buttonFace(w, h, label, false), 8);
    writeBmp(images / ("fbn" + word + ".bmp"), pictures::buttonFace(w, h, label, true), 8);
}

// Where the splash draws its texts: the notice and the loading line (both as wide as their
// text, with room for a wider font), the tip and its heading.
const QRect kSplashTexts[] = {{10, 140, 250, 16}, {26, 123, 190, 18}, {232, 24, 185, 129}, {234, 5, 150, 16}};
// The same picture stands behind the About, install, run and viewer screens. Of their
// texts, the About screen's contact block and notice reach its edges; the others lie well
// inside the frame.
const QRect kViewTexts[] = {{336, 12, 273, 173}, {242, 464, 199, 17}};

void writePictures(const fs::path& cd) {
    using pictures::backdrop;
    const fs::path images = cd / "images";
    writeBmp(images / "fmain.bmp", backdrop(640, 480, "GRIMVALE", "A Quake mission pack  -  Main Menu"), 8);
    // The tip takes the right-hand side: the title goes above the loading line on the left.
    writeBmp(images / "fsplash.bmp", backdrop(420, 160, "GRIMVALE", "", kSplashTexts, QRect(8, 24, 218, 90)),
             8);
    writeBmp(cd / "logo.bmp", backdrop(640, 480, "CORVANTIS", "presents  GRIMVALE"), 8);
    writeBmp(images / "fdemo.bmp", backdrop(640, 480, "THANK YOU", "Grimvale is waiting for your return"), 8);
    writeBmp(images / "fview.bmp", backdrop(640, 480, "", "", kViewTexts), 8);
    writeBmp(images / "fbrief.bmp", backdrop(640, 480, "MISSION BRIEFING", "Eastern Survey Directorate"), 8);
    const struct {
        const char* word;
        const char* label;
    } menu[] = {{"insta", "Display Levels"},
                {"brief", "Mission Briefing"},
                {"run", "Run Quake"},
                {"web", "Web Sites"},
                {"help", "Help"},
                {"about", "About"},
                {"main", "Main Menu"}};
    for (const auto& b : menu)
        writeButton(images, b.word, b.label, 134, 27);
    writeButton(images, "exit", "EXIT", 83, 73);
    writeButton(images, "runs", "Run Selected Level", 260, 60);
    writeBmp(images / "bright.bmp", pictures::arrowStrip(true, false), 8);
    writeBmp(images / "b2right.bmp", pictures::arrowStrip(true, true), 8);
    writeBmp(images / "bleft.bmp", pictures::arrowStrip(false, false), 8);
    writeBmp(images / "b2left.bmp", pictures::arrowStrip(false, true), 8);
}

// Cues of our own: a click, a voice-like buzz, a ricochet chirp and a low growl.
void writeSounds(const fs::path& cd) {
    constexpr int rate = 22050;
    std::mt19937 noise(1234);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    auto render = [&](double seconds, auto&& sample) {
        std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / rate;
            double fade = 1.0 - t / seconds;
            out[i] = static_cast<int16_t>(std::clamp(sample(t) * fade, -1.0, 1.0) * 24000);
        }
        return out;
    };
    const fs::path sounds = cd / "sounds";
    writeWav(sounds / "guncock.wav",
             render(0.45, [&](double t) { return (t < 0.05 || (t > 0.2 && t < 0.26)) ? white(noise) : 0.0; }),
             rate);
    writeWav(
        sounds / "talk.wav",
        render(0.6, [](double t) { return 0.6 * std::sin(2 * kPi * (180 + 40 * std::sin(18 * t)) * t); }),
        rate);
    writeWav(sounds / "ric3.wav",
             render(0.5, [](double t) { return std::sin(2 * kPi * (2400 - 2600 * t) * t); }), rate);
    writeWav(sounds / "dsight.wav",
             render(0.8, [&](double t) { return 0.7 * std::sin(2 * kPi * 70 * t) + 0.2 * white(noise); }),
             rate);
}

void writeTexts(const fs::path& cd) {
    writeFile(cd / "text" / "tips.txt", texts::tips());
    writeFile(cd / "text" / "dethmath.txt", texts::briefing());
    writeFile(cd / "text" / "websites.txt", texts::websites());
    writeFile(cd / "help.rtf", texts::helpRtf());
}

// Deterministic filler for level files; the size is what matters to the installer.
std::string filler(size_t size, unsigned seed) {
    std::mt19937 bytes(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(bytes() & 0xFF);
    return out;
}

struct Level {
    const char* csvTitle; // as it stands in the file (quoted where needed)
    const char* directory;
    const char* map;
    const char* author; // "" for none
    const char* desc;
    const char* authorText;
    const char* descText;
};

const Level kLevels[] = {
    {"\"Harrow Mill\"", "gv1", "gv1", "gv1auth", "gv1desc", "Mara Quill\r\nmara@corvantis.example\r\n",
     "The mill race at Harrow. Flooded wheels, narrow walkways\r\nand the first taste of what came through "
     "the gate.\r\n"},
    {"\"Marsh Lanterns\"", "gv2", "gv2", "gv2auth", "gv2desc", "Tobias Venn\r\n",
     "Lanterns hang low over the marsh paths.\r\nFollow them, or do not.\r\n"},
    {"\"Low Cray, the Chapel\"", "gv3", "gv3", "gv3auth", "gv3desc", "Mara Quill and Tobias Venn\r\n",
     "A burning chapel that gives no heat.\r\nThis level keeps its textures in a folder of its own.\r\n"},
    {"\"Night Railway\"", "gv4", "gv4", "", "gv4desc", "",
     "The mine railway runs by itself at night. Ride it.\r\n"},
    {"Workings", "gv5", "gv5", "gv5auth", "", "Ilse Marrow\r\nCorvantis level team\r\n", ""},
    {"Gatehouse", "gv6", "gv6", "gv6auth", "gv6desc", "The Corvantis level team\r\n",
     "The gate under the quarry. Close it.\r\nBuilt for skill 2; on nightmare it is something else.\r\n"},
};

void writeLevels(const fs::path& cd) {
    std::string csv = "Title,Directory,DirSize,LevelName,AuthorFile,DescFile,ScreenFile\r\n";
    unsigned seed = 1;
    for (const Level& level : kLevels) {
        const fs::path folder = cd / "levels" / level.directory;
        size_t total = 0;
        auto add = [&](const fs::path& file, size_t size) {
            writeFile(file, filler(size, seed++));
            total += size;
        };
        // A level a real engine can load, padded to a level's size.
        std::string bsp = quake::tinyBsp(std::string("Grimvale level ") + level.map);
        size_t bspSize = 48 * 1024 + seed * 1000;
        writeFile(folder / (std::string(level.map) + ".bsp"), bsp + filler(bspSize - bsp.size(), seed++));
        total += bspSize;
        add(folder / (std::string(level.directory) + ".lit"), 12 * 1024);
        writeFile(folder / "readme.txt", std::string("Grimvale level ") + level.directory + "\r\n");
        total += 19 + std::string(level.directory).size();
        if (std::string(level.directory) == "gv3") {
            add(folder / "textures" / "chapel.wad", 20 * 1024);
            add(folder / "textures" / "glass.wad", 6 * 1024);
        }
        if (*level.author)
            writeFile(cd / "levels" / "desc" / (std::string(level.author) + ".txt"), level.authorText);
        if (*level.desc)
            writeFile(cd / "levels" / "desc" / (std::string(level.desc) + ".txt"), level.descText);
        csv += std::string(level.csvTitle) + "," + level.directory + "," + std::to_string(total) + "," +
               level.map + "," + level.author + "," + level.desc + "," + level.directory + "shot\r\n";
    }
    writeFile(cd / "levels.csv", csv);
}

void generateLauncherCd(const fs::path& out) {
    const fs::path cd = out / "cd";
    writePictures(cd);
    writeSounds(cd);
    writeTexts(cd);
    writeLevels(cd);
    fs::create_directories(out / "home" / ".config");
}

} // namespace

MAKECD_GENERATOR("launcher", generateLauncherCd);

} // namespace makecd
