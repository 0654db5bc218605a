// Nero and CloneCD images: the tracks their own sheets describe, read through the medium.
#include "common/medium/disc_image.h"
#include "scratch_folder.h"
#include "tests/support/iso_builder.h"
#include "tests/support/raw_image.h"

namespace fs = std::filesystem;
namespace medium = common::medium;

namespace {

// Fills from the last byte backwards, taking the lowest eight bits each time: 300 in 2 bytes gives
// 0x01 0x2c. Higher bits that don't fit are dropped.
std::string bigEndian(std::uint64_t value, int bytes) {
    std::string out(static_cast<std::size_t>(bytes), '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
    return out;
}

// The length counts the body only, not the 8 bytes of id and length, so an empty chunk is 8 bytes
// long.
std::string chunk(const std::string& id, const std::string& body) {
    return id + bigEndian(body.size(), 4) + body;
}

std::string volume() {
    testsupport::IsoBuilder iso(24);
    // The folder's entry says 20 and 6, which must agree with where the text is put and with its
    // six bytes.
    iso.primary(18, 2048).folder(18, 18, {{"LEVELS.CSV;1", 20, 6}}).put(20, "Title\n");
    return iso.image();
}

// A pattern that can be made again for comparing. One sector of 2352 bytes later each value has
// moved on by 192 modulo 256 (2352 * 13 + 336), so audio read a sector off can't pass for the
// right one.
std::string samples(std::size_t bytes) {
    std::string out(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<char>(i * 13 + i / 7);
    return out;
}

std::string readAudio(const medium::Medium& cd, int track) {
    const std::unique_ptr<medium::FileReader> reader = cd.openAudio(track);
    std::string bytes(reader->size(), '\0');
    std::size_t filled = 0;
    // A read may return less than was asked for, so each one continues behind the last, until one
    // returns 0.
    while (std::size_t n = reader->read(std::as_writable_bytes(std::span(bytes).subspan(filled))))
        filled += n;
    // Cuts off what was never filled, so a track that ends early shows as a shorter string and not
    // as trailing zeros.
    bytes.resize(filled);
    return bytes;
}

class NrgAndCcdTest : public ScratchFolder {};

// A data track of 2048-byte sectors after a pregap, then an audio track: as Nero writes a disc at once.
TEST_F(NrgAndCcdTest, NeroImagesOfBothTrailersGiveTheirTracks) {
    const std::string data = volume();
    const std::string audio = samples(2352 * 9);
    // The two trailers differ in the width of their offsets: 8 bytes with NER5, 4 with NERO.
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "NER5" : "NERO");
        const std::string pregap(150 * 2048, '\0');
        const std::string body = pregap + data + audio;
        const int width = wide ? 8 : 4;
        // One track's record: 12 unused bytes, the sector size, the mode byte, 3 more bytes and
        // three byte offsets into the image. That makes 42 bytes in the wide form and 30 in the
        // narrow one.
        auto entry = [&](int size, int mode, std::uint64_t index0, std::uint64_t index1, std::uint64_t end) {
            return std::string(12, '\0') + bigEndian(size, 2) + static_cast<char>(mode) +
                   std::string(3, '\0') + bigEndian(index0, width) + bigEndian(index1, width) +
                   bigEndian(end, width);
        };
        // The header takes 4 + 14 + 2 + 1 + 1 = 22 bytes before the first record. The data track's
        // index 0 is 0 and its index 1 is 150 * 2048 = 307200, where the volume begins; the audio
        // track has both at the same place, so it has no pregap.
        const std::string dao =
            bigEndian(0, 4) + std::string(14, '\0') + std::string(2, '\0') + '\x01' + '\x02' +
            entry(2048, 0, 0, pregap.size(), pregap.size() + data.size()) +
            entry(2352, 7, pregap.size() + data.size(), pregap.size() + data.size(), body.size());
        // The cue chunk holds only zeros, so the right tracks can come only from the DAO chunk.
        const std::string chunks = chunk(wide ? "CUEX" : "CUES", std::string(32, '\0')) +
                                   chunk(wide ? "DAOX" : "DAOI", dao) + chunk("SINF", bigEndian(1, 4)) +
                                   chunk("END!", "");
        // The trailer gives the offset of the first chunk, which is the length of the body because
        // the chunks follow it directly.
        const std::string trailer =
            wide ? "NER5" + bigEndian(body.size(), 8) : "NERO" + bigEndian(body.size(), 4);
        // The two spellings of the extension show that its case doesn't matter.
        const fs::path image = write(wide ? "disc5.nrg" : "disc.NRG", body + chunks + trailer);
        const std::unique_ptr<medium::Medium> cd = medium::openMedium(image);
        EXPECT_EQ(medium::readDataFile(*cd, "levels.csv", 100), "Title\n");
        ASSERT_EQ(cd->audioTracks().size(), 1u);
        EXPECT_EQ(cd->audioTracks()[0].number, 2);
        EXPECT_EQ(readAudio(*cd, 2), audio);
    }
}

TEST_F(NrgAndCcdTest, DamagedNeroTrailersAreRefused) {
    const std::string body = volume();
    const struct {
        // Each row breaks one thing and leaves the rest whole enough to reach its own check. The
        // cut chunk, for one, claims 40 bytes but keeps 20 - 8 = 12 of them before the trailer.
        // The last two rows carry a full header of 22 bytes and one record of 42, so that only the
        // sector size or the end offset is wrong.
        std::string bytes;
        const char* message;
    } cases[] = {
        {body, "no Nero trailer (NER5 or NERO) at the end"},
        {body + "NER5" + bigEndian(body.size() + 100, 8), "the Nero trailer points outside the image"},
        {body + chunk("DAOX", std::string(40, '\0')).substr(0, 20) + "NER5" + bigEndian(body.size(), 8),
         "a Nero chunk runs past the trailer"},
        {body + chunk("DAOX", std::string(10, '\0')) + "NER5" + bigEndian(body.size(), 8),
         "a DAOX chunk too short for its header"},
        {body + chunk("END!", "") + "NER5" + bigEndian(body.size(), 8), "the Nero trailer lists no track"},
        {body +
             chunk("DAOX", std::string(22, '\0') + std::string(12, '\0') + bigEndian(2000, 2) +
                               std::string(28, '\0')) +
             "NER5" + bigEndian(body.size(), 8),
         "track 0 has sectors of 2000 bytes"},
        {body +
             chunk("DAOX", std::string(22, '\0') + std::string(12, '\0') + bigEndian(2048, 2) +
                               std::string(12, '\0') + bigEndian(0, 8) + bigEndian(body.size() * 2, 8)) +
             "NER5" + bigEndian(body.size(), 8),
         "track 0 lies outside the image"},
    };
    for (const auto& c : cases) {
        const fs::path image = write("bad.nrg", c.bytes);
        try {
            medium::openDiscImage(image);
            // Reached only if the image was accepted, since opening it should have thrown.
            ADD_FAILURE() << "taken: " << c.message;
        } catch (const medium::MediumError& e) {
            // The whole text is compared, with the image's path in front, so a refusal for another
            // reason fails too.
            EXPECT_EQ(e.what(), image.string() + ": " + c.message);
        }
    }
}

TEST_F(NrgAndCcdTest, CloneCdSheetsGiveDataAndAudioTracks) {
    // Mode 2 sectors under a sheet that says MODE=1: the sectors' own mode byte is believed.
    const std::string data = testsupport::rawSectors(volume(), testsupport::RawKind::mode2_2352);
    // Two sectors between the tracks: the sheet's INDEX 0 points at them and INDEX 1 behind them.
    const std::string gap(2352 * 2, '\0');
    const std::string audio = samples(2352 * 7);
    write("Disc.IMG", data + gap + audio);
    // The sheet counts in sectors, not bytes, so positions are built from this number.
    const std::uint64_t dataSectors = data.size() / 2352;
    // Point 0xa2 gives the end of the disc: the data, 2 sectors of gap and 7 of audio, hence the
    // 9. Control 0x04 marks the data track, and 0x01 marks audio with pre-emphasis.
    const fs::path ccd =
        write("Disc.ccd", "[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=5\r\n"
                          "[Entry 0]\r\nPoint=0xa2\r\nControl=0x00\r\nPLBA=" +
                              std::to_string(dataSectors + 9) +
                              "\r\n[Entry 1]\r\nPoint=0x01\r\nControl=0x04\r\nPLBA=0\r\n"
                              "[Entry 2]\r\nPoint=0x02\r\nControl=0x01\r\nPLBA=" +
                              std::to_string(dataSectors + 2) +
                              "\r\n[TRACK 1]\r\nMODE=1\r\nINDEX 1=0\r\n[TRACK 2]\r\nMODE=0\r\n"
                              "INDEX 0=" +
                              std::to_string(dataSectors) + "\r\nINDEX 1=" + std::to_string(dataSectors + 2) +
                              "\r\n");
    // Either file of the pair may be opened; the other one is found beside it.
    for (const fs::path& opened : {ccd, folder_ / "Disc.IMG"}) {
        const std::unique_ptr<medium::Medium> cd = medium::openMedium(opened);
        EXPECT_EQ(medium::readDataFile(*cd, "levels.csv", 100), "Title\n");
        ASSERT_EQ(cd->audioTracks().size(), 1u);
        EXPECT_TRUE(cd->audioTracks()[0].preEmphasis);
        // Equal only if reading starts at INDEX 1, without the gap, and stops at the end of the
        // disc.
        EXPECT_EQ(readAudio(*cd, 2), audio);
    }
}

TEST_F(NrgAndCcdTest, DamagedCloneCdSheetsAreRefused) {
    // One good image serves all the sheets, so each refusal comes from the sheet alone.
    write("disc.img", testsupport::rawSectors(volume(), testsupport::RawKind::mode1_2352));
    // A Point of 0xa0 is no track number, so a sheet with nothing else lists none. Positions are
    // refused on both sides of the image, below 0 as well as past its end.
    const struct {
        const char* sheet;
        const char* message;
    } cases[] = {
        {"[Entry 0]\nPoint=1\nPLBA=0\n", "not a CloneCD sheet (no [CloneCD] or [Disc] section)"},
        {"[CloneCD]\n[Entry 0]\nPoint=0xa0\nPLBA=0\n", "the .ccd lists no track"},
        {"[CloneCD]\n[Entry 0]\nPoint=1\n", "[entry 0] lacks Point or PLBA"},
        {"[CloneCD]\n[Entry 0]\nPoint=1\nControl=4\nPLBA=-150\n",
         "track 1 starts at -150, outside the image"},
        {"[CloneCD]\n[Entry 0]\nPoint=1\nControl=4\nPLBA=999999\n",
         "track 1 starts at 999999, outside the image"},
    };
    for (const auto& c : cases) {
        const fs::path ccd = write("disc.ccd", c.sheet);
        try {
            medium::openDiscImage(ccd);
            ADD_FAILURE() << "taken: " << c.sheet;
        } catch (const medium::MediumError& e) {
            EXPECT_EQ(e.what(), ccd.string() + ": " + c.message);
        }
    }
    // Removed only after the loop: without the image, the sheets above would not be refused for
    // their own faults.
    fs::remove(folder_ / "disc.img");
    try {
        medium::openDiscImage(folder_ / "disc.ccd");
        ADD_FAILURE() << "taken without its .img";
    } catch (const medium::MediumError& e) {
        EXPECT_EQ(e.what(), (folder_ / "disc.ccd").string() + ": no disc.img beside it");
    }
}

} // namespace
