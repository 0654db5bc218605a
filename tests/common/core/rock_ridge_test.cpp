// Rock Ridge names on a volume built here, so that continuation areas and moved folders can be
// put exactly where a test wants them.
#include "common/medium/disc_image.h"
#include "scratch_folder.h"
#include "tests/support/iso_builder.h"

namespace medium = common::medium;
using testsupport::IsoBuilder;
using testsupport::kFolder;

namespace {

// ISO 9660 stores such numbers twice, low byte first and then high byte first. 20 becomes 14 00 00
// 00 00 00 00 14 in hex.
std::string both32(std::uint32_t value) {
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(7 - i)] =
            static_cast<char>(value >> (8 * i));
    return out;
}

// The length is given because the entry ends in a zero byte, at which a plain literal would be cut
// short.
const std::string kSp = std::string("SP\x07\x01\xBE\xEF\x00", 7);

// The length byte counts the five bytes before the name as well, so nm("moved") says 10. Flag 1
// means that the name goes on in a further NM entry.
std::string nm(const std::string& name, int flags = 0) {
    return "NM" + std::string(1, static_cast<char>(5 + name.size())) + "\x01" + static_cast<char>(flags) +
           name;
}

// 0x1c is 28: four bytes of header and three numbers of eight bytes each.
std::string ce(std::uint32_t block, std::uint32_t offset, std::uint32_t length) {
    return std::string("CE\x1c\x01", 4) + both32(block) + both32(offset) + both32(length);
}

class RockRidgeTest : public ScratchFolder {};

TEST_F(RockRidgeTest, NamesComeFromNmEntriesAcrossContinuationAreas) {
    IsoBuilder iso(30);
    // "A Long " continues in block 22 at offset 100, behind filler that must be skipped, and ends
    // with "Name.txt". In PLAIN.TXT the ST entry ends the list before "hidden" is reached, so the
    // plain name stays, without its ";1". CL in the root's DEEP points to block 20, and RE marks
    // the entry in MOVED as the relocated one.
    iso.primary(18, 2048)
        .folder(18, 18,
                {{"LONGNAME.TXT;1", 21, 4, 0, nm("A Long ", 1) + ce(22, 100, 20)},
                 {"PLAIN.TXT;1", 23, 2, 0, std::string("ST\x04\x01", 4) + nm("hidden")},
                 {"MOVED", 19, 2048, kFolder, nm("moved")},
                 {"DEEP", 0, 0, 0, nm("deep") + std::string("CL\x0c\x01", 4) + both32(20)}},
                kSp)
        .folder(19, 18, {{"DEEP", 20, 2048, kFolder, nm("deep") + std::string("RE\x04\x01", 4)}})
        .folder(20, 18, {{"INSIDE.TXT;1", 24, 6, 0, nm("inside.txt")}})
        .put(21, "long")
        .put(22, std::string(100, 'x') + nm("Name.txt") + std::string("ST\x04\x01", 4))
        .put(23, "pl")
        .put(24, "inside");
    const std::unique_ptr<medium::Medium> cd = medium::openDiscImage(write("rr.iso", iso.image()));
    std::vector<std::string> names;
    for (const medium::Entry& e : cd->list(""))
        names.push_back(e.name);
    // "moved" held only the relocated folder, which is listed where CL puts it.
    EXPECT_EQ(names, (std::vector<std::string>{"A Long Name.txt", "PLAIN.TXT", "deep", "moved"}));
    EXPECT_TRUE(cd->list("moved").empty());
    EXPECT_EQ(medium::readWholeFile(*cd, "A Long Name.txt", 10), "long");
    // Goes through the CL link: "deep" leads to block 20, whose listing puts the file in block 24.
    EXPECT_EQ(medium::readWholeFile(*cd, "deep/inside.txt", 10), "inside");
}

TEST_F(RockRidgeTest, AContinuationOutsideTheImageIsRefused) {
    IsoBuilder iso(24);
    // Flag 1 promises more of the name, but block 500 is far beyond this small image.
    iso.primary(18, 2048).folder(18, 18, {{"A.TXT;1", 20, 1, 0, nm("a", 1) + ce(500, 0, 10)}}, kSp);
    const auto image = write("ce.iso", iso.image());
    try {
        medium::openDiscImage(image);
        // Reached only if the image was opened without an exception, which would otherwise let the
        // test pass.
        ADD_FAILURE() << "taken";
    } catch (const medium::MediumError& e) {
        EXPECT_EQ(e.what(),
                  image.string() + ": a Rock Ridge continuation area lies past the end of the image");
    }
}

} // namespace
