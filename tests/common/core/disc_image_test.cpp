/*
 * Checks the reading of disc images against small volumes built sector by sector, so that each
 * offset, size and message is known beforehand. An image is written to the scratch folder, opened
 * directly or through a sheet, and then listed, resolved or read through the Medium it gives.
 * Damaged images must fail with one exact message, some while opening and one during a later read.
 * Further tests cover several threads sharing one Medium, the choice of layout by contents, the
 * pairing of an image with its sheet, and file contents offered as a plain byte range.
 */
#include "common/medium/disc_image.h"
#include "scratch_folder.h"
#include "tests/support/iso_builder.h"
#include "tests/support/raw_image.h"

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
namespace medium = common::medium;
using testsupport::IsoBuilder;
using testsupport::IsoRecord;
using testsupport::kFolder;

namespace {

// Gives bytes that can be computed again for comparison. Without i / 251 the pattern would repeat
// every 256 bytes and all sectors would look alike, hiding a read from the wrong one. With seed 1,
// byte 0 is 7 and byte 256 is 8.
std::string pattern(std::size_t bytes, unsigned seed) {
    std::string out(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((i * 31 + seed * 7 + i / 251) & 0xff);
    return out;
}

// Root at 18 with HELLO.TXT, README. and SUB (at 19, holding INNER.DAT and a file in two extents).
IsoBuilder smallVolume() {
    IsoBuilder iso(40);
    // INNER.DAT needs 3000 bytes and so fills sector 22 and part of 23. Flag 0x80 on the first
    // TWO.DAT record says that another extent follows, so the two records make one file of 2048 +
    // 100 = 2148 bytes, whose parts do not touch.
    iso.primary(18, 2048)
        .folder(18, 18, {{"HELLO.TXT;1", 20, 5}, {"README.;1", 21, 6}, {"SUB", 19, 2048, kFolder}})
        .folder(19, 18, {{"INNER.DAT;1", 22, 3000}, {"TWO.DAT;1", 24, 2048, 0x80}, {"TWO.DAT;1", 30, 100}})
        .put(20, "hello")
        .put(21, "readme")
        .put(22, pattern(3000, 1))
        .put(24, pattern(2048, 2))
        .put(30, pattern(100, 3));
    return iso;
}

std::string readAll(const medium::Medium& cd, const std::string& path) {
    return medium::readWholeFile(cd, path, 1u << 30);
}

class DiscImageTest : public ScratchFolder {
  protected:
    // Returns the error text, or "opened" when nothing was thrown, so one string comparison covers
    // both outcomes. An exception of another type passes through and fails the test.
    std::string openError(const fs::path& image) {
        try {
            medium::openDiscImage(image);
        } catch (const medium::MediumError& e) {
            return e.what();
        }
        return "opened";
    }
};

TEST_F(DiscImageTest, ReadsFoldersFilesAndExtentsOfAVolume) {
    const fs::path image = write("disc.iso", smallVolume().image());
    const std::unique_ptr<medium::Medium> cd = medium::openMedium(image);
    EXPECT_EQ(cd->origin(), image);
    // Version suffixes and the trailing dot of "README." are gone, and a folder reports size 0
    // instead of the 2048 bytes of its record.
    EXPECT_EQ(cd->list(""), (std::vector<medium::Entry>{{"HELLO.TXT", medium::EntryKind::file, 5},
                                                        {"README", medium::EntryKind::file, 6},
                                                        {"SUB", medium::EntryKind::folder, 0}}));
    EXPECT_EQ(readAll(*cd, "HELLO.TXT"), "hello");
    EXPECT_EQ(readAll(*cd, "SUB/INNER.DAT"), pattern(3000, 1));
    EXPECT_EQ(readAll(*cd, "SUB/TWO.DAT"), pattern(2048, 2) + pattern(100, 3));
    EXPECT_EQ(cd->entry("SUB/TWO.DAT"), (medium::Entry{"TWO.DAT", medium::EntryKind::file, 2148}));
    // entry wants the exact recorded spelling, while resolve takes backslashes and any case.
    // resolve still refuses to climb with ".." and to go below a file.
    EXPECT_EQ(cd->entry("sub/two.dat"), std::nullopt);
    EXPECT_EQ(cd->resolve("sub\\two.dat"), "SUB/TWO.DAT");
    EXPECT_EQ(cd->resolve("readme"), "README");
    EXPECT_EQ(cd->resolve("sub\\..\\readme"), std::nullopt);
    EXPECT_EQ(cd->resolve("hello.txt\\x"), std::nullopt);
    // A file inside an image has no path of its own on the local disk.
    EXPECT_EQ(cd->localPath("HELLO.TXT"), std::nullopt);
    EXPECT_TRUE(cd->audioTracks().empty());
}

TEST_F(DiscImageTest, OpenRefusesAFolderAndListRefusesAFile) {
    const std::unique_ptr<medium::Medium> cd =
        medium::openDiscImage(write("disc.iso", smallVolume().image()));
    const std::string origin = (folder_ / "disc.iso").string();
    // An empty path means the root, so the message for it has two blanks where the name would
    // stand.
    const struct {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { cd->open("SUB"); }, origin + ": SUB is a folder, not a file"},
        {[&] { cd->open(""); }, origin + ":  is a folder, not a file"},
        {[&] { cd->open("NONE"); }, origin + ": no file NONE"},
        {[&] { cd->list("HELLO.TXT"); }, origin + ": HELLO.TXT is not a folder"},
        {[&] { cd->list("NONE"); }, origin + ": NONE is not a folder"},
        {[&] { cd->openAudio(2); }, origin + ": no audio track 2"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const medium::MediumError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST_F(DiscImageTest, NamesMatchAsWrittenFirstThenWithoutCase) {
    IsoBuilder iso(24);
    // In byte order these are ABC, Abd, abc, because capitals come before small letters. Each file
    // holds a different digit, so reading one shows which record was taken.
    iso.primary(18, 2048).folder(18, 18, {{"ABC;1", 20, 1}, {"abc;1", 21, 1}, {"Abd;1", 22, 1}});
    iso.put(20, "1").put(21, "2").put(22, "3");
    const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(write("case.iso", iso.image()));
    EXPECT_EQ(cd->resolve("abc"), "abc");
    EXPECT_EQ(cd->resolve("ABC"), "ABC");
    EXPECT_EQ(cd->resolve("aBc"), "ABC"); // the first in byte order
    EXPECT_EQ(cd->resolve("ABD"), "Abd");
    EXPECT_EQ(readAll(*cd, "abc"), "2");
}

TEST_F(DiscImageTest, JolietNamesAreReadInPlaceOfThePlainOnes) {
    IsoBuilder iso(30);
    // The volume has two trees, the plain one at sector 20 and the Joliet one at 21, both pointing
    // to the same file data at 24. CAFE.TXT would show up if the plain tree were read.
    iso.primary(20, 2048)
        .joliet(21, 2048)
        .folder(20, 20, {{"CAFE.TXT;1", 24, 4}})
        .folder(21, 21,
                {{IsoBuilder::ucs2(u"Caf\u00e9 Menu.txt;1"), 24, 4},
                 {IsoBuilder::ucs2(u"\U0001F3AE"), 22, 2048, kFolder},
                 {IsoBuilder::ucs2(u"no version"), 25, 2}})
        .folder(22, 21, {})
        .put(24, "menu")
        .put(25, "nv");
    const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(write("joliet.iso", iso.image()));
    // U+1F3AE takes two 16-bit units in the record and must come out as one four-byte UTF-8
    // character. A name recorded without a version stays whole.
    EXPECT_EQ(cd->list(""), (std::vector<medium::Entry>{{"Caf\xC3\xA9 Menu.txt", medium::EntryKind::file, 4},
                                                        {"no version", medium::EntryKind::file, 2},
                                                        {"\xF0\x9F\x8E\xAE", medium::EntryKind::folder, 0}}));
}

TEST_F(DiscImageTest, DamagedImagesAreRefusedWithOneClearLine) {
    const std::string good = smallVolume().image();
    // Replaces one folder of an otherwise good volume, so that the replaced records are the only
    // thing an error can come from.
    auto withFolder = [](std::uint32_t sector, std::uint32_t parent, std::vector<IsoRecord> records) {
        IsoBuilder iso = smallVolume();
        iso.folder(sector, parent, records);
        return iso.image();
    };
    const std::string mode2 = testsupport::rawSectors(good, testsupport::RawKind::mode2_2352);
    // In the small volume SUB is at 19 and the root at 18, so BACK leads to a folder already
    // visited. BIG.DAT starts in sector 39, the last of 40, and needs two sectors. The cut at 23
    // sectors leaves 47104 bytes, while INNER.DAT runs from 45056 to 48056. The time 10:00:00
    // means sector 45000, far past the 40 in the file.
    const struct {
        const char* name;
        // In raw-bad-mode.bin, offset 15 is the mode byte of the first raw sector, after 12 sync
        // bytes and 3 address bytes.
        std::string image;
        const char* sheet;   // written beside as "<name>.cue" and opened instead when set
        std::string message; // after "<opened file>: "
    } cases[] = {
        {"truncated.iso", good.substr(0, 23 * 2048), nullptr, "SUB/INNER.DAT lies past the end of the image"},
        {"loop.iso", withFolder(19, 18, {{"BACK", 18, 2048, kFolder}}), nullptr,
         "the folders loop: folder SUB/BACK is reached twice"},
        {"folder-past-end.iso", withFolder(19, 18, {{"FAR", 900, 2048, kFolder}}), nullptr,
         "folder SUB/FAR lies past the end of the image"},
        {"file-past-end.iso", withFolder(19, 18, {{"BIG.DAT;1", 39, 4096}}), nullptr,
         "SUB/BIG.DAT lies past the end of the image"},
        {"broken-record.iso", IsoBuilder(smallVolume()).put(19, std::string(1, '\x10')).image(), nullptr,
         "folder SUB holds a broken directory record"},
        {"not-iso.iso", std::string(40 * 2048, 'x'), nullptr, "no ISO 9660 volume"},
        {"empty.iso", "", nullptr, "no ISO 9660 volume"},
        {"wrong-mode.bin", mode2, "FILE \"wrong-mode.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
         ""},
        {"missing.bin", "", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
         "the file \"gone.bin\" it names is missing"},
        {"empty-cue.bin", good, "REM nothing here\r\n", "the cue sheet names no track"},
        {"bad-msf.bin", good, "FILE \"bad-msf.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:61:00\n",
         "line 3 of the cue sheet: bad time 00:61:00 (mm:ss:ff)"},
        {"audio-only.bin", good, "FILE \"audio-only.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "no data track"},
        {"past-file.bin", good,
         "FILE \"past-file.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n"
         "TRACK 02 AUDIO\nINDEX 01 10:00:00\n",
         "track 2 starts past the end of past-file.bin"},
        {"wave.bin", good, "FILE \"x.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "line 1 of the cue sheet: FILE of type WAVE cannot be read (only BINARY and MOTOROLA)"},
        {"no-index.bin", good, "FILE \"no-index.bin\" BINARY\nTRACK 01 MODE1/2048\nTRACK 02 AUDIO\n",
         "line 3 of the cue sheet: track 1 has no INDEX 01"},
        {"raw-bad-mode.bin", std::string(mode2).replace(15, 1, "\x05"), nullptr,
         "raw sector 0 has mode byte 5, not 1 or 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path image = write(c.name, c.image);
        const fs::path opened = c.sheet ? write(std::string(c.name) + ".cue", c.sheet) : image;
        // This case blames the image and not the sheet that was opened, so its text is built here
        // and its message field stays empty. Sector 16 is where the volume descriptors of ISO 9660
        // begin.
        const std::string message =
            std::string(c.name) == "wrong-mode.bin"
                ? image.string() + ": sector 16 of track 1 is not mode 1 (mode byte 2)"
                : opened.string() + ": " + c.message;
        EXPECT_EQ(openError(opened), message);
    }
}

TEST_F(DiscImageTest, AReadThatMeetsTheImageCutShortFails) {
    const fs::path image = write("disc.iso", smallVolume().image());
    const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(image);
    // The cut comes after opening, when the sizes have already been checked. 23 * 2048 is 47104,
    // inside INNER.DAT, so the read has to fail instead of returning a short file.
    fs::resize_file(image, 23 * 2048);
    try {
        readAll(*cd, "SUB/INNER.DAT");
        ADD_FAILURE() << "read past the cut";
    } catch (const medium::MediumError& e) {
        EXPECT_EQ(std::string(e.what()), image.string() +
                                             ": ends at byte 47104 before the data it should hold "
                                             "(truncated image?)");
    }
}

TEST_F(DiscImageTest, ThreadsReadTheSameImageAtOnce) {
    IsoBuilder iso(180);
    // A.DAT fills sectors 20 to 99. B.DAT follows at 100 and needs 80 sectors, the last for just 5
    // bytes, which ends exactly at the 180th sector.
    iso.primary(18, 2048)
        .folder(18, 18, {{"A.DAT;1", 20, 80 * 2048}, {"B.DAT;1", 100, 79 * 2048 + 5}})
        .put(20, pattern(80 * 2048, 4))
        .put(100, pattern(79 * 2048 + 5, 5));
    const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(write("disc.iso", iso.image()));
    std::vector<std::thread> readers;
    // Several threads may count a mismatch at the same time, so the counter is atomic.
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // Threads with neighbouring numbers take different files in the same round. If
                // readers shared a file position, bytes of one file would turn up in the other.
                const bool a = (i + t) % 2 == 0;
                // Small pieces: many reads, each at its own offset, interleaved with the other threads'.
                const std::unique_ptr<medium::FileReader> reader = cd->open(a ? "A.DAT" : "B.DAT");
                std::string bytes;
                // 509 does not divide 2048, so pieces keep crossing sector boundaries.
                std::byte piece[509];
                while (const std::size_t n = reader->read(piece))
                    bytes.append(reinterpret_cast<const char*>(piece), n);
                if (bytes != (a ? pattern(80 * 2048, 4) : pattern(79 * 2048 + 5, 5)))
                    ++wrong;
            }
        });
    // All threads must end before the counter is checked and before cd, which they use by
    // reference, is destroyed.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(DiscImageTest, ImagesAreTakenByNameAndContents) {
    const std::string iso = smallVolume().image();
    const std::string raw = testsupport::rawSectors(iso, testsupport::RawKind::mode1_2352);
    write("clone.img", raw);
    write("clone.ccd", "[CloneCD]\nVersion=3\n[Entry 0]\nPoint=0x01\nControl=0x04\nPLBA=0\n");
    // The extension does not settle the layout: d.iso holds raw sectors and c.img plain ones, and
    // both must open.
    const struct {
        const char* name;
        // Refers to the strings above instead of copying them; they live until the end of the
        // test.
        const std::string& bytes;
    } cases[] = {{"a.iso", iso}, {"b.BIN", raw}, {"c.img", iso}, {"d.iso", raw}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path image = write(c.name, c.bytes);
        EXPECT_TRUE(medium::looksLikeDiscImage(image));
        EXPECT_EQ(readAll(*medium::openMedium(image), "HELLO.TXT"), "hello");
    }
    EXPECT_EQ(readAll(*medium::openMedium(folder_ / "clone.img"), "HELLO.TXT"), "hello");
    EXPECT_EQ(readAll(*medium::openMedium(folder_ / "clone.ccd"), "HELLO.TXT"), "hello");
    // This test writes no notes.txt, and the answer must be false without an exception.
    EXPECT_FALSE(medium::looksLikeDiscImage(folder_ / "notes.txt"));
}

TEST_F(DiscImageTest, ABinChosenBesideItsSheetKeepsTheSheetsTracks) {
    const std::string raw = testsupport::rawSectors(smallVolume().image(), testsupport::RawKind::mode1_2352);
    // The volume has 40 sectors, so the three audio sectors begin at sector 40, which the sheet
    // writes as 00:00:40.
    const fs::path bin = write("Disc.bin", raw + std::string(2352 * 3, '\1'));
    write("disc.CUE", "FILE \"Disc.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
                      "TRACK 02 AUDIO\nINDEX 01 00:00:40\n");
    const std::unique_ptr<medium::Medium> cd = medium::openMedium(bin);
    // The origin stays the file that was chosen, even though the tracks come from the sheet. The
    // sheet is found although disc.CUE and Disc.bin differ in case.
    EXPECT_EQ(cd->origin(), bin);
    EXPECT_EQ(readAll(*cd, "HELLO.TXT"), "hello");
    ASSERT_EQ(cd->audioTracks().size(), 1u);
    EXPECT_EQ(cd->audioTracks()[0].bytes, 2352u * 3);
    // A sheet of that name that names another file is not this bin's.
    write("disc.CUE", "FILE \"other.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    EXPECT_TRUE(medium::openMedium(bin)->audioTracks().empty());
}

} // namespace

namespace {

// The bytes a reader's plain rest names, read from its descriptor.
std::string plainBytes(const medium::FileReader::PlainRest& rest) {
    std::string bytes(rest.bytes, '\0');
    // pread takes the offset as an argument and leaves the descriptor's own position alone, so
    // readers that share the descriptor are not disturbed.
    EXPECT_EQ(::pread(rest.fd, bytes.data(), bytes.size(), static_cast<off_t>(rest.offset)),
              static_cast<ssize_t>(bytes.size()));
    return bytes;
}

} // namespace

// A cooked image lends the rest of a file in one extent to a kernel copy; a file whose
// rest spans extents, and every file of a raw image, must be read.
TEST_F(DiscImageTest, OnlyAFileLyingAsItIsInACookedImageOffersItsPlainRest) {
    const std::string iso = smallVolume().image();
    const std::unique_ptr<medium::Medium> cooked = medium::openDiscImage(write("disc.iso", iso));
    std::unique_ptr<medium::FileReader> reader = cooked->open("SUB/INNER.DAT");
    std::byte head[100];
    // Reading 100 bytes first shows that the rest begins at the reader's current position: 2900 of
    // the 3000 bytes remain.
    ASSERT_EQ(reader->read(head), 100u);
    std::optional<medium::FileReader::PlainRest> rest = reader->takePlainRest();
    ASSERT_TRUE(rest);
    EXPECT_EQ(plainBytes(*rest), pattern(3000, 1).substr(100));
    EXPECT_EQ(reader->read(head), 0u) << "taking the rest reads it";

    reader = cooked->open("SUB/TWO.DAT");
    EXPECT_FALSE(reader->takePlainRest()) << "two extents ahead";
    std::byte first[2048];
    // The refused request must not have moved the reader, so this still gets the whole first
    // extent. After it only the 100 bytes of the second extent remain, and those can be offered.
    ASSERT_EQ(reader->read(first), 2048u);
    rest = reader->takePlainRest();
    ASSERT_TRUE(rest);
    EXPECT_EQ(plainBytes(*rest), pattern(100, 3));

    write("raw.bin", testsupport::rawSectors(iso, testsupport::RawKind::mode1_2352));
    const std::unique_ptr<medium::Medium> raw = medium::openDiscImage(
        write("raw.cue", "FILE \"raw.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"));
    reader = raw->open("SUB/INNER.DAT");
    // In a raw image each 2048 bytes of data are wrapped in header and check bytes, so the 3000
    // bytes of this file do not lie in one piece.
    EXPECT_FALSE(reader->takePlainRest());
    EXPECT_EQ(readAll(*raw, "SUB/INNER.DAT"), pattern(3000, 1));
}
