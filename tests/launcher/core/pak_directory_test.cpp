// The names in a pak's directory, read without trusting its header or its entries.
#include "launcher/core/quake/pak_directory.h"

#include "fixtures.h"
#include "pak_fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Names = std::vector<std::string>;

// Every name the pak shows to a question; nothing when it answers none.
std::optional<Names> namesIn(const fs::path& pak) {
    // The question always answers no, so the search runs through all the names instead of stopping
    // at a match. `asked` tells whether there were any: a valid pak without entries gives nothing,
    // just as an unreadable one does.
    Names names;
    bool asked = false;
    quake::pakHoldsAny(pak, [&](std::string_view name) {
        asked = true;
        names.emplace_back(name);
        return false;
    });
    return asked ? std::optional(names) : std::nullopt;
}

// Overwrites the 4 bytes at `at` and keeps the length. In a pak header, 4 is the place of the
// directory's offset and 8 that of its length.
std::string withInt32At(std::string bytes, size_t at, std::uint32_t value) {
    std::string put;
    putInt32(put, value);
    return bytes.replace(at, 4, put);
}

TEST(PakDirectory, ReadsTheNamesOfAWellFormedPak) {
    TempDir dir;
    const fs::path pak = dir.path() / "pak0.pak";
    writeFile(pak, pakHolding({"maps/e2m1.bsp", "gfx/pop.lmp"}));
    EXPECT_EQ(namesIn(pak), (Names{"maps/e2m1.bsp", "gfx/pop.lmp"}));
    EXPECT_TRUE(quake::pakHoldsAny(pak, [](std::string_view name) { return name == "gfx/pop.lmp"; }));
    EXPECT_FALSE(quake::pakHoldsAny(pak, [](std::string_view name) { return name == "maps/e1m1.bsp"; }));
    writeFile(dir.path() / "empty.pak", pakHolding({}));
    EXPECT_EQ(namesIn(dir.path() / "empty.pak"), std::nullopt);
}

TEST(PakDirectory, DamagedOrForeignFilesGiveNothing) {
    // So the directory starts at 16 and ends with the file, at 80.
    const std::string good = pakHolding({"maps/e1m1.bsp"}); // 12 + 4 data + 64 directory
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one rule of the good pak. Offset 17 plus 64 is 81, one past the end. The
    // negative length, -64, is still a multiple of 64, so the entry size alone does not catch it.
    // In the last case both numbers are positive, but their 32-bit sum wraps to -65, which would
    // pass a check against the file size.
    const std::vector<Case> cases{
        {"empty", ""},
        {"cut inside the header", good.substr(0, 10)},
        {"not a pak", "WAD2" + good.substr(4)},
        {"cut inside the directory", good.substr(0, good.size() - 1)},
        {"directory past the end", withInt32At(good, 4, 17)},
        {"directory inside the header", withInt32At(good, 4, 0)},
        {"negative offset", withInt32At(good, 4, 0xfffffff0u)},
        {"negative length", withInt32At(good, 8, 0xffffffc0u)},
        {"length not whole entries", withInt32At(good, 8, 63)},
        {"offset and length overflowing together",
         withInt32At(withInt32At(good, 4, 0x7fffffff), 8, 0x7fffffc0)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.path() / "pak0.pak", c.bytes);
        EXPECT_EQ(namesIn(dir.path() / "pak0.pak"), std::nullopt);
    }
    // A folder and a missing file must give nothing as well, without an exception.
    fs::create_directories(dir.path() / "folder.pak");
    EXPECT_EQ(namesIn(dir.path() / "folder.pak"), std::nullopt);
    EXPECT_EQ(namesIn(dir.path() / "missing.pak"), std::nullopt);
}

// The file size grows along with the directory, so in the second header the bounds still hold and
// the limit is what refuses it. The limit itself is still accepted.
TEST(PakDirectory, AHugeDirectoryIsNotRead) {
    std::string header = "PACK";
    putInt32(header, 12);
    putInt32(header, std::uint32_t(quake::kMaxPakDirectoryLength));
    EXPECT_TRUE(quake::parsePakHeader(header, 12 + quake::kMaxPakDirectoryLength));
    header = withInt32At(header, 8, std::uint32_t(quake::kMaxPakDirectoryLength + 64));
    EXPECT_FALSE(quake::parsePakHeader(header, 12 + quake::kMaxPakDirectoryLength + 64));
}

TEST(PakDirectory, EntriesAreTakenOneByOne) {
    // Builds one 64-byte entry: a name field of 56 bytes padded with NULs, then offset and size of
    // 4 bytes each.
    auto entry = [](std::string name, std::uint32_t offset, std::uint32_t size) {
        name.resize(56, '\0');
        putInt32(name, offset);
        putInt32(name, size);
        return name;
    };
    // Fills the name field with no room for a NUL, so the reader must stop at 56 and not run on
    // into the offset.
    const std::string longName(56, 'x');
    // A bad entry is skipped and those after it are still read. Against a file of 100 bytes, 90 +
    // 20 ends past it and 0x80000000 is negative as a signed offset; the empty name is dropped
    // too. "cut" ends at its NUL, and the last 63 bytes are one short of an entry.
    std::string directory = entry("maps/e1m1.bsp", 12, 4) + entry(longName, 12, 4) + entry("", 12, 4) +
                            entry("past/the/end", 90, 20) + entry("negative", 0x80000000u, 4) +
                            entry(std::string("cut\0rest", 8), 12, 4) + std::string(63, 'z');
    EXPECT_EQ(quake::parsePakDirectory(directory, 100),
              (std::vector<std::string_view>{"maps/e1m1.bsp", longName, "cut"}));
}

} // namespace
