// Random level trees of files, folders, links and pipes, installed and uninstalled: the
// Quake folder ends as it began, every regular file arrives whole, and nothing outside the
// Quake folder changes.
#include "launcher/core/install/installer.h"
#include "launcher/core/install/medium_path.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Snapshot = std::map<std::string, std::string>; // relative path -> kind and content

// Builds a map that can be compared with ==, so an added, missing, retyped or rewritten entry
// shows up as a difference. The `skip` entry is left out together with everything below it.
Snapshot snapshot(const fs::path& root, const fs::path& skip) {
    Snapshot out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == skip) {
            // Without this the walk would still go down into the skipped folder and record its
            // contents; `continue` alone drops just the folder's own entry.
            it.disable_recursion_pending();
            continue;
        }
        std::string key = fs::relative(it->path(), root).string();
        // symlink_status looks at the link itself, so a dangling link or a link to a folder is
        // recorded by its target text and not followed.
        switch (it->symlink_status().type()) {
        case fs::file_type::directory:
            out[key] = "folder";
            break;
        case fs::file_type::symlink:
            out[key] = "link to " + fs::read_symlink(it->path()).string();
            break;
        case fs::file_type::regular:
            out[key] = "file " + readFile(it->path());
            break;
        // Recorded by kind alone, since opening a pipe that has no writer would block.
        case fs::file_type::fifo:
            out[key] = "pipe";
            break;
        default:
            out[key] = "other";
        }
    }
    return out;
}

// Keeps a reference to the caller's generator: a copy would restart from the same state and give
// every round the same tree.
class RandomTree {
  public:
    RandomTree(std::mt19937& random, fs::path outside) : random_(random), outside_(std::move(outside)) {}

    void fill(const fs::path& folder, int depth) {
        fs::create_directories(folder);
        int entries = pick(0, 5);
        for (int i = 0; i < entries; ++i) {
            fs::path entry = folder / name();
            // Names repeat, so a folder may end up with fewer entries than picked. A plain
            // exists() would call a dangling link absent, and creating a link over it would then
            // throw.
            if (fs::exists(fs::symlink_status(entry)))
                continue;
            switch (pick(0, 9)) {
            case 0:
            case 1:
                // The top folder has depth 0, so folders nest at most three levels below it; at
                // depth 3 these two cases fall through and write a file.
                if (depth < 3) {
                    fill(entry, depth + 1);
                    break;
                }
                [[fallthrough]];
            case 2:
            case 3:
            case 4:
                // About one file in four has 30,000 to 70,000 bytes and the rest 0 to 40, so empty
                // files occur as well as files longer than one 32,000-byte copy buffer.
                writeFile(entry, bytes(pick(0, 3) == 0 ? pick(30000, 70000) : pick(0, 40)));
                break;
            case 5:
                fs::create_symlink(outside_ / "target.bin", entry);
                break;
            case 6:
                // The second choice links back to the folder being filled, a cycle that a walk
                // following links would never leave.
                fs::create_directory_symlink(pick(0, 1) ? outside_ : folder, entry);
                break;
            case 7:
                fs::create_symlink(pick(0, 1) ? fs::path("/dev/null") : outside_ / "nowhere", entry);
                break;
            case 8:
                ::mkfifo(entry.c_str(), 0600);
                break;
            default:
                fs::create_symlink(entry.filename().string() + "-gone", entry); // dangling, relative
            }
        }
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::string name() {
        // Some names differ only in letter case, so they collide once lowered, and one holds a
        // byte that is not valid UTF-8.
        static const char* const names[] = {"a",          "A",       "b.bsp", "B.BSP",    "maps",    "sub",
                                            "with space", "caf\xE9", "x.wav", "pak0.pak", ".hidden", "z"};
        return names[pick(0, int(std::size(names)) - 1)];
    }
    std::string bytes(int size) {
        std::string out(size_t(size), '\0');
        for (char& c : out)
            c = char(pick(0, 255));
        return out;
    }

    std::mt19937& random_;
    fs::path outside_;
};

std::string lower(std::string name) {
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Where a source entry lands: under its lower-case name, unless a sibling has that name.
fs::path copiedPath(const fs::path& source, const fs::path& relative) {
    // `folder` follows the source's own spelling, to look for siblings, while `out` collects the
    // names as they land. "B.BSP" alone lands as "b.bsp"; beside a "b.bsp" it stays "B.BSP".
    fs::path folder = source, out;
    for (const fs::path& part : relative) {
        std::string name = part.string();
        // A name already in lower case would find itself, hence the first test. A dangling sibling
        // link counts as a clash too.
        bool clash = lower(name) != name && fs::exists(fs::symlink_status(folder / lower(name)));
        out /= clash ? name : lower(name);
        folder /= part;
    }
    return out;
}

// Every regular file of the source (a link counted as what it points to) at its place below
// `copy`, byte for byte.
void expectCopied(const fs::path& source, const fs::path& copy) {
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        std::error_code ec;
        // Links are passed over whatever they point to, and the iterator does not enter linked
        // folders, so the comparison covers files that are themselves regular.
        if (entry.is_symlink() || !fs::is_regular_file(entry.path(), ec))
            continue;
        fs::path there = copy / copiedPath(source, fs::relative(entry.path(), source));
        EXPECT_EQ(readFile(there), readFile(entry.path())) << there;
    }
}

TEST(InstallerProperty, RandomTreesLeaveTheQuakeFolderAsItWas) {
    // The fixed seed repeats the same trees on each run with the same standard library. Rounds
    // share one sequence, so a later round cannot be replayed without the draws before it.
    std::mt19937 random(20240611);
    ::alarm(300); // a read of a pipe would hang here
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        fs::path cd = dir.path() / "cd", quake = dir.path() / "quake", outside = dir.path() / "outside";
        fs::path settingsFolder = dir.path() / "config";
        writeFile(outside / "target.bin", "outside");
        writeFile(cd / "levels.csv", "Title,Directory,DirSize,LevelName\r\nLevel,Lvl,10,lvl1\r\n");
        RandomTree(random, outside).fill(cd / "levels" / "Lvl", 0);
        makeQuake(quake);
        install::makeGameFolder(quake.string() + "/");
        writeFile(quake / "Grimvale" / "autoexec.cfg", "bind x quit");
        writeFile(quake / "id1" / "pak0.pak", "pak");
        writeFile(quake / "id1" / "pak1.pak", "pak"); // registered: shareware takes no levels
        // Taken once the game folder exists, so that the folder and its contents count as the
        // starting state. The settings folder is left out because the install writes its records
        // there.
        const Snapshot before = snapshot(dir.path(), settingsFolder);

        RecordingFeedback ui;
        RecordingView view;
        catalogue::Catalogue catalogue(folderMedium(cd));
        std::string currentQuakeDir = quake.string() + "/";
        install::InstallSetup setup{
            catalogue,
            view,
            ui,
            currentQuakeDir,
            {settingsFolder / "Grimvale.ini", {}, ""},
            [](const std::string&) { return std::optional<uint64_t>(uint64_t(1) << 40); }};
        catalogue.loadLevels("levels", setup.search.settingsFile, view);
        bool offTheCd = false;
        // Any other exception escapes and fails the test.
        try {
            EXPECT_TRUE(install::install(setup, "Level"));
        } catch (const install::IncompleteCopyError&) {
            // pipes, devices, links to folders and dangling links fail; the rest is copied
        } catch (const install::MediumPathError&) {
            offTheCd = true; // a link that leads off the CD: nothing is copied
        }
        if (offTheCd)
            EXPECT_FALSE(fs::exists(quake / "Grimvale" / "maps"));
        else
            expectCopied(cd / "levels" / "Lvl", quake / "Grimvale" / "maps");
        // Also runs after a refused install, where it must find nothing to do and not throw. It
        // has to follow the comparison above, which needs the copied files in place.
        EXPECT_NO_THROW(install::uninstall(setup, "Level"));

        // The folders the copy made went with the files.
        EXPECT_EQ(snapshot(dir.path(), settingsFolder), before);
        // EXPECT failures do not end the test, so the loop stops here at the first bad round and
        // still reaches the call that cancels the alarm.
        if (::testing::Test::HasFailure())
            break;
    }
    ::alarm(0);
}

} // namespace
