/*
 * Checks the two steps that turn cue sheet text into tracks. Parsing gives files and tracks with
 * times counted in sectors, or an ImageFault whose exact text is compared. The second step takes
 * that sheet together with the size of each file and works out the byte offset and sector count of
 * each track, which parsing alone cannot know.
 */
#include "common/medium/cue_sheet.h"
#include "common/medium/image_fault.h"

#include <gtest/gtest.h>

namespace medium = common::medium;

namespace {

TEST(CueSheetTest, ReadsFilesTracksIndexesAndFlags) {
    // The sheet mixes a UTF-8 byte order mark, CRLF and bare LF line ends, tabs, lower-case
    // keywords and lines of no use here such as TITLE, and parsing must get through all of it.
    const medium::CueSheet sheet = medium::parseCueSheet("\xEF\xBB\xBF"
                                                         "REM GENRE Game\r\n"
                                                         "CATALOG 0000000000000\r\n"
                                                         "FILE \"My Disc (1).bin\" BINARY\r\n"
                                                         "  TRACK 01 MODE1/2352\r\n"
                                                         "    INDEX 01 00:00:00\r\n"
                                                         "  track 02 audio\r\n"
                                                         "    TITLE \"a song\"\r\n"
                                                         "    FLAGS DCP PRE\r\n"
                                                         "    PREGAP 00:02:00\r\n"
                                                         "    INDEX 00 01:02:03\r\n"
                                                         "    INDEX 01 01:04:03\r\n"
                                                         "FILE track3.raw MOTOROLA\n"
                                                         "\tTRACK 03 AUDIO\n"
                                                         "\tINDEX 01 00:00:00\n"
                                                         "\tPOSTGAP 00:02:00\n");
    ASSERT_EQ(sheet.files.size(), 2u);
    EXPECT_EQ(sheet.files[0].name, "My Disc (1).bin");
    EXPECT_FALSE(sheet.files[0].motorola);
    EXPECT_EQ(sheet.files[1].name, "track3.raw");
    EXPECT_TRUE(sheet.files[1].motorola);
    ASSERT_EQ(sheet.tracks.size(), 3u);
    EXPECT_EQ(sheet.tracks[0].format, medium::SectorFormat::mode1Raw);
    EXPECT_EQ(sheet.tracks[1].format, medium::SectorFormat::audio);
    EXPECT_TRUE(sheet.tracks[1].preEmphasis);
    EXPECT_FALSE(sheet.tracks[0].preEmphasis);
    // A second holds 75 frames, so 01:02:03 is 62 * 75 + 3 = 4653. INDEX 01 is 4803, and the
    // PREGAP line before them shifts neither.
    EXPECT_EQ(sheet.tracks[1].index00, (1 * 60 + 2) * 75 + 3u);
    EXPECT_EQ(sheet.tracks[1].index01, (1 * 60 + 4) * 75 + 3u);
    // The value is a position in sheet.files, so 1 means track3.raw.
    EXPECT_EQ(sheet.tracks[2].file, 1u);
    // A missing INDEX 00 must stay distinct from 0, which is a real position in the file.
    EXPECT_EQ(sheet.tracks[2].index00, std::nullopt);
}

TEST(CueSheetTest, FaultsAreToldWithTheirLine) {
    // Frames run from 0 to 74, which is why 00:00:75 is refused. A last track without INDEX 01 is
    // noticed only when the text ends, so that message carries no line number.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "the cue sheet names no track"},
        {"REM only\n", "the cue sheet names no track"},
        {"TRACK 01 AUDIO\n", "line 1 of the cue sheet: TRACK before any FILE"},
        {"FILE a.bin BINARY\nTRACK 01 MODE3/2352\n",
         "line 2 of the cue sheet: unknown track mode MODE3/2352"},
        {"FILE a.bin BINARY\nTRACK 00 AUDIO\n", "line 2 of the cue sheet: bad TRACK number"},
        {"FILE a.bin BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n",
         "line 4 of the cue sheet: bad TRACK number"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n",
         "line 3 of the cue sheet: bad time 00:00:75 (mm:ss:ff)"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 0000\n",
         "line 3 of the cue sheet: bad time 0000 (mm:ss:ff)"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 00 00:03:00\nINDEX 01 00:02:00\n",
         "line 4 of the cue sheet: INDEX 01 before INDEX 00"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\n", "track 1 has no INDEX 01"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:02:00\nINDEX 00 00:03:00\n",
         "line 4 of the cue sheet: INDEX 00 after INDEX 01"},
        {"FILE \"a.bin BINARY\n", "line 1 of the cue sheet: a quote is not closed"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nPREGAP two\n", "line 3 of the cue sheet: bad time after PREGAP"},
        {"FILE a.bin AIFF\n",
         "line 1 of the cue sheet: FILE of type AIFF cannot be read (only BINARY and MOTOROLA)"},
    };
    for (const auto& c : cases) {
        try {
            medium::parseCueSheet(c.text);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const medium::ImageFault& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

// One file holding a 2048-byte data track and audio after it: sizes differ inside the file.
TEST(CueSheetTest, TracksOfOneFileStartWhereTheSectorsBeforeThemEnd) {
    // Times count sectors, but a data sector takes 2048 bytes here and an audio sector 2352, so an
    // offset has to be summed track by track instead of multiplied by one size.
    const medium::CueSheet sheet =
        medium::parseCueSheet("FILE disc.bin BINARY\n"
                              "TRACK 01 MODE1/2048\nINDEX 01 00:00:00\n"
                              "TRACK 02 AUDIO\nINDEX 00 00:01:00\nINDEX 01 00:01:10\n"
                              "TRACK 03 AUDIO\nINDEX 01 00:02:00\n");
    // The file holds 75 data sectors, 75 sectors of track 2 with its 10-sector pregap, 20 sectors
    // of track 3 and 100 stray bytes, too few for another sector.
    const std::uint64_t fileSize = 75 * 2048 + 75 * 2352 + 20 * 2352 + 100;
    const std::vector<medium::Track> tracks = medium::cueTracks(sheet, {fileSize});
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].start, 0u);
    EXPECT_EQ(tracks[0].sectors, 75u); // up to track 2's INDEX 00
    // The start is at INDEX 01, past the pregap: 153600 + 23520 = 177120.
    EXPECT_EQ(tracks[1].start, 75u * 2048 + 10 * 2352);
    EXPECT_EQ(tracks[1].sectors, 65u); // its INDEX 01 to track 3
    EXPECT_EQ(tracks[2].start, 75u * 2048 + 75 * 2352);
    EXPECT_EQ(tracks[2].sectors, 20u); // whole sectors to the file's end
    // This file ends with the data track, so track 2 would start 10 sectors past its end.
    EXPECT_THROW(medium::cueTracks(sheet, {75 * 2048}), medium::ImageFault);
}

} // namespace
