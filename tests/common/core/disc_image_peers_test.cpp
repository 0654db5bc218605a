// Images made by the tools players make them with, read back and compared with what those
// tools' own readers (bsdtar, isoinfo, bchunk) make of them.
#include "common/medium/disc_image.h"
#include "scratch_folder.h"
#include "tests/support/raw_image.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

namespace fs = std::filesystem;
namespace medium = common::medium;

namespace {

using Tree = std::map<std::string, std::string>; // path → bytes; a folder's bytes are "/"

// Goes depth first and stores each entry under its full path. Folders get an entry of their own,
// so an empty or missing folder shows up in a comparison too. The size given by the listing is
// checked against the bytes really read.
void walk(const medium::Medium& cd, const std::string& folder, Tree& tree) {
    for (const medium::Entry& e : cd.list(folder)) {
        const std::string path = medium::joinMediumPath(folder, e.name);
        if (e.kind == medium::EntryKind::folder) {
            tree[path] = "/";
            walk(cd, path, tree);
        } else {
            tree[path] = medium::readWholeFile(cd, path, 1u << 30);
            EXPECT_EQ(tree[path].size(), e.size) << path;
        }
    }
}

// The empty path names the root, which gets no entry itself, just as in the overload for a folder
// on disk.
Tree treeOf(const medium::Medium& cd) {
    Tree tree;
    walk(cd, "", tree);
    return tree;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses the same keys as the tree of a medium, paths relative to the top with forward slashes, so
// that the two maps can be compared directly.
Tree treeOf(const fs::path& folder) {
    Tree tree;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(e.path(), folder).generic_string();
        tree[path] = e.is_directory() ? "/" : fileBytes(e.path());
    }
    return tree;
}

// The same seed gives the same bytes on each run. Noise makes a read from a wrong offset visible,
// where repeated content could match by accident.
std::string samples(std::size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(bytes, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// Writes a sector number as the mm:ss:ff of a cue sheet, with 75 sectors a second and 4500 a
// minute. Sector 4653 gives 4653 / 4500 = 1, 62 % 60 = 2 and 4653 % 75 = 3, so 01:02:03.
std::string msf(std::uint64_t sector) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(sector / 4500), unsigned(sector / 75 % 60),
                  unsigned(sector % 75));
    return text;
}

// Builds a source tree for each test and runs the command-line tools on it. The tools must be
// installed, as a command that fails makes the test fail.
class DiscImagePeers : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        source_ = folder_ / "source";
        // ISO 9660 allows eight levels of folders, so this depth forces a maker to move the
        // deepest ones or leave them out.
        const fs::path deep = source_ / "A" / "B" / "C" / "D" / "E" / "F" / "G" / "H" / "I";
        fs::create_directories(deep);
        fs::create_directories(source_ / "maps");
        std::ofstream(deep / "deep.txt") << "nine folders down";
        // The size is no multiple of 2048: 1464 full sectors leave 1729 bytes, so the last sector
        // is used only in part.
        std::ofstream(source_ / "big.bin", std::ios::binary) << samples(3'000'001, 1);
        // Opening the stream is enough to create a file of zero bytes.
        std::ofstream(source_ / "empty");
        std::ofstream(source_ / "README") << "no extension";
        std::ofstream(source_ / "Mixed Case.Txt") << "mixed";
        std::ofstream(source_ / "maps" / "e1m1.bsp") << samples(70'000, 2);
    }

    // A failed ASSERT returns from this function alone, so the calling test carries on and may
    // report further failures that follow from the first.
    static void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    // Each image is unpacked into a folder named after it, so files from one image cannot hide
    // what is missing from another.
    Tree bsdtarTree(const fs::path& iso) {
        const fs::path out = folder_ / ("bsdtar-" + iso.stem().string());
        fs::create_directories(out);
        run("bsdtar -xf '" + iso.string() + "' -C '" + out.string() + "'");
        return treeOf(out);
    }

    // The maker string carries its own options. The paths are in single quotes because the shell
    // would otherwise split them at blanks.
    fs::path makeIso(const std::string& maker, const std::string& name) {
        const fs::path iso = folder_ / (name + ".iso");
        run(maker + " -quiet -o '" + iso.string() + "' '" + source_.string() + "' 2>/dev/null");
        return iso;
    }

    fs::path source_;
};

TEST_F(DiscImagePeers, EveryFileOfAnIsoReadsAsBsdtarExtractsIt) {
    const struct {
        const char* name;
        const char* maker;
        const char* someFile; // a name that shows which of the three namings was read
    } cases[] = {
        {"joliet-rr", "genisoimage -J -R", "Mixed Case.Txt"},
        {"rr", "genisoimage -R", "A/B/C/D/E/F/G/H/I/deep.txt"}, // deep folders relocated
        {"joliet", "genisoimage -J", "Mixed Case.Txt"},         // deep folders left out by the tool
        {"level1", "genisoimage", "MIXED_CA.TXT"},
        {"xorriso-joliet-rr", "xorriso -as mkisofs -J -R", "Mixed Case.Txt"},
        {"xorriso-rr", "xorriso -as mkisofs -R", "A/B/C/D/E/F/G/H/I/deep.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path iso = makeIso(c.maker, c.name);
        const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(iso);
        const Tree tree = treeOf(*cd);
        EXPECT_EQ(tree, bsdtarTree(iso));
        // Equal trees would not show which set of names was read, so this looks for a name that
        // belongs to the expected one. Without extensions, for example, Mixed Case.Txt is cut to
        // MIXED_CA.TXT.
        EXPECT_TRUE(tree.count(c.someFile));
        // Rock Ridge makers park folders that lie too deep in rr_moved. They must appear at their
        // real place, and the parking folder must not be listed.
        EXPECT_EQ(tree.count("rr_moved"), 0u);
    }
}

TEST_F(DiscImagePeers, PlainNamesLoseVersionAndDotAsIsoinfoShowsThem) {
    const fs::path iso = makeIso("genisoimage", "plain");
    const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(iso);
    // isoinfo prints the recorded names ("README.;1"): ours are those without ";1" and the dot.
    const std::string listing = folder_ / "isoinfo.txt";
    run("isoinfo -f -i '" + iso.string() + "' > '" + listing + "'");
    for (std::string line : {std::string("README.;1"), std::string("EMPTY.;1"), std::string("BIG.BIN;1")})
        EXPECT_NE(contents(listing).find("/" + line), std::string::npos) << line;
    // 12 is the length of "no extension", the text that SetUp wrote.
    EXPECT_EQ(cd->entry("README"), (medium::Entry{"README", medium::EntryKind::file, 12}));
    EXPECT_EQ(cd->entry("EMPTY"), (medium::Entry{"EMPTY", medium::EntryKind::file, 0}));
    // Backslashes and any case are accepted, and the answer is the path as recorded on the disc.
    EXPECT_EQ(cd->resolve("maps\\E1M1.bsp"), "MAPS/E1M1.BSP");
    EXPECT_EQ(cd->resolve("readme"), "README");
}

// A CD with a data track and two audio tracks with pregaps, in one bin or one file a track,
// checked against bchunk's split.
TEST_F(DiscImagePeers, RawImagesReadAsTheIsoAndTheirAudioAsBchunkSplitsIt) {
    const fs::path iso = makeIso("genisoimage -J -R", "data");
    const std::string isoBytes = contents(iso);
    const std::uint64_t dataSectors = isoBytes.size() / 2048;
    const std::string track2 = samples(2352 * 40, 3);
    const std::string track3 = samples(2352 * 31, 4);
    // Two sectors of silence stand before each audio track, between its INDEX 00 and INDEX 01.
    const std::string gap(2352 * 2, '\0');
    // Exchanges the two bytes of each 16-bit sample, which turns little-endian audio into the
    // order that MOTOROLA stands for.
    auto swapped = [](std::string bytes) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
        return bytes;
    };
    const struct {
        const char* mode;
        testsupport::RawKind kind;
        const char* fileType;
    } cases[] = {
        {"MODE1/2352", testsupport::RawKind::mode1_2352, "BINARY"},
        {"MODE2/2352", testsupport::RawKind::mode2_2352, "BINARY"},
        {"MODE1/2352", testsupport::RawKind::mode1_2352, "MOTOROLA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.fileType);
        const bool motorola = std::string(c.fileType) == "MOTOROLA";
        // Dropping the part after the slash keeps it out of the file name: the first case becomes
        // MODE1BINARY.
        const std::string name = std::string(c.mode).substr(0, 5) + c.fileType;
        // Only the audio is swapped for MOTOROLA; the data sectors keep their byte order in each
        // case.
        write(name + ".bin", testsupport::rawSectors(isoBytes, c.kind) + gap +
                                 (motorola ? swapped(track2) : track2) + gap +
                                 (motorola ? swapped(track3) : track3));
        // Both are the first sector of a gap, hence INDEX 00. Track 3's gap comes after the 2 gap
        // sectors and 40 audio sectors of track 2.
        const std::uint64_t t2 = dataSectors, t3 = dataSectors + 2 + 40;
        const fs::path cue = write(
            name + ".cue",
            "FILE \"" + name + ".bin\" " + c.fileType + "\r\n" + "  TRACK 01 " + c.mode +
                "\r\n    INDEX 01 00:00:00\r\n" + "  TRACK 02 AUDIO\r\n    FLAGS PRE\r\n    INDEX 00 " +
                msf(t2) + "\r\n    INDEX 01 " + msf(t2 + 2) + "\r\n" + "  TRACK 03 AUDIO\r\n    INDEX 00 " +
                msf(t3) + "\r\n    INDEX 01 " + msf(t3 + 2) + "\r\n");
        // bchunk writes its output to the current folder, hence the cd. With -s it swaps the audio
        // back, so its .cdr files are little-endian in all cases, as the reader's bytes must be.
        run("cd '" + folder_.string() + "' && bchunk " + (motorola ? "-s " : "") + name + ".bin " + name +
            ".cue split-" + name + " > /dev/null");
        // Getting the ISO back from the split shows that the raw image was built correctly before
        // our own reader is judged by it.
        EXPECT_EQ(contents(folder_ / ("split-" + name + "01.iso")), isoBytes);

        const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(cue);
        EXPECT_EQ(treeOf(*cd), bsdtarTree(iso));
        const std::vector<medium::AudioTrack> tracks = cd->audioTracks();
        ASSERT_EQ(tracks.size(), 2u);
        // The data track is not in the list, and the audio tracks keep their numbers from the
        // sheet, so the first one is 2.
        EXPECT_EQ(tracks[0].number, 2);
        EXPECT_TRUE(tracks[0].preEmphasis);
        EXPECT_FALSE(tracks[1].preEmphasis);
        for (const medium::AudioTrack& track : tracks) {
            const std::string split =
                contents(folder_ / ("split-" + name + "0" + std::to_string(track.number) + ".cdr"));
            std::string read(track.bytes, '\0');
            const std::unique_ptr<medium::FileReader> reader = cd->openAudio(track.number);
            std::size_t filled = 0;
            // Odd-sized pieces: a swapped file must never be cut inside a sample.
            std::byte piece[1001];
            // The last piece is shortened to the room left in the buffer. filled grows before the
            // copy, and subtracting n again gives the place where this piece belongs.
            while (std::size_t n = reader->read(
                       std::span(piece).first(std::min<std::size_t>(1001, read.size() - filled))))
                std::memcpy(read.data() + (filled += n) - n, piece, n);
            EXPECT_EQ(filled, track.bytes);
            EXPECT_EQ(read, split) << "track " << track.number;
        }
        EXPECT_EQ(medium::readWholeFile(*cd, "big.bin", 1u << 30), contents(source_ / "big.bin"));
    }
}

TEST_F(DiscImagePeers, BareRawImagesAndOneFileATrackSheets) {
    const fs::path iso = makeIso("genisoimage -J -R", "data");
    const std::string isoBytes = contents(iso);
    const Tree expected = bsdtarTree(iso);
    const struct {
        const char* name;
        testsupport::RawKind kind;
        const char* mode;
    } cases[] = {
        {"mode1.bin", testsupport::RawKind::mode1_2352, "MODE1/2352"},
        {"mode2.img", testsupport::RawKind::mode2_2352, "MODE2/2352"},
        {"mode2-2336.bin", testsupport::RawKind::mode2_2336, "MODE2/2336"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bin = write(c.name, testsupport::rawSectors(isoBytes, c.kind));
        // No sheet bears this file's name, so the sector layout has to be found from the image
        // itself.
        EXPECT_EQ(treeOf(*medium::openMedium(bin)), expected);
        // One FILE a track, the audio one spelt in another case than on disk.
        write("Track02.BIN", samples(2352 * 5, 5));
        // Times start again at 00:00:00 in each FILE. PREGAP and POSTGAP describe silence that is
        // not stored in the files, so the audio track keeps its five sectors, 11760 bytes.
        const fs::path cue =
            write("sheet.cue", "\xEF\xBB\xBFREM made by hand\nFILE " + std::string(c.name) +
                                   " BINARY\nTRACK 01 " + c.mode +
                                   "\nINDEX 01 00:00:00\nPOSTGAP 00:02:00\n"
                                   "FILE \"track02.bin\" BINARY\nTRACK 02 AUDIO\nPREGAP 00:02:00\n"
                                   "INDEX 01 00:00:00\n");
        const std::unique_ptr<medium::Medium> cd = medium::openMedium(cue);
        EXPECT_EQ(treeOf(*cd), expected);
        ASSERT_EQ(cd->audioTracks().size(), 1u);
        EXPECT_EQ(cd->audioTracks()[0].bytes, 2352u * 5);
    }
}

} // namespace
