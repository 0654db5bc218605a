/*
 * Checks that file names are taken from the FILE lines of a cue sheet in order, quoted or bare and
 * with the keyword in any case, while remarks, unclosed or empty quotes and longer words such as
 * FILENAME give none.
 */
#include "common/cue_sheet_files.h"

#include <gtest/gtest.h>

namespace {

TEST(CueSheetFiles, NamesEveryFileLine) {
    const struct {
        const char* sheet;
        std::vector<std::string> files;
    } cases[] = {
        {"FILE \"Game (Disc 1).bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
         "FILE \"track02.bin\" MOTOROLA\r\n",
         {"Game (Disc 1).bin", "track02.bin"}},
        {"REM FILE \"not.bin\"\nfile plain.bin binary\n\tFILE\t\"tab.img\" BINARY", {"plain.bin", "tab.img"}},
        {"FILE \"unclosed.bin BINARY\nFILE \"\" BINARY\nFILE\nFILENAME x.bin\nTITLE \"FILE\"\n", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::cueSheetFiles(c.sheet), c.files) << c.sheet;
}

} // namespace
