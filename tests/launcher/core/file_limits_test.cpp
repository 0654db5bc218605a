// Every file the core reads whole is refused past its size limit, and a pipe in its place is
// an error, never a wait.
#include "fixtures.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/catalogue/csv_table.h"
#include "launcher/core/documents/document.h"
#include "launcher/core/documents/tips.h"
#include "launcher/core/settings/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

// One way the core reads a whole file. The tests put something at `file` and then run `read` on
// the folder, judging it only by whether it throws and with what message.
struct Reader {
    const char* name;
    const char* file; // below the test folder
    // The largest size still accepted: a file of exactly this many bytes is read, one byte more is
    // refused.
    std::uintmax_t limit;
    const char* limitText;
    std::function<void(const fs::path& folder)> read; // throws
};

const Reader kReaders[] = {
    {"settings", "Grimvale.ini", settings::SettingsStore::kFileLimit, "16 MiB",
     [](const fs::path& folder) { settings::SettingsStore::open(folder / "Grimvale.ini"); }},
    {"level table", "levels.csv", catalogue::CsvTable::kFileLimit, "4 MiB",
     [](const fs::path& folder) { catalogue::CsvTable().open(folder / "levels.csv"); }},
    {"author text", "levels/desc/auth.txt", catalogue::Catalogue::kTextLimit, "1 MiB",
     [](const fs::path& folder) {
         // The author text is reached only through a level that names it, so this reader first
         // writes a table whose AuthorFile is "auth", which leads to levels/desc/auth.txt.
         writeFile(folder / "levels.csv", "Title,Directory,AuthorFile\r\nA,a,auth\r\n");
         RecordingView view;
         catalogue::Catalogue(common::medium::openMedium(folder))
             .loadLevels("levels", folder / "Grimvale.ini", view);
     }},
    {"document", "help.rtf", documents::kDocumentLimit, "16 MiB",
     [](const fs::path& folder) {
         documents::readDataFile(*common::medium::openMedium(folder), "help.rtf");
     }},
    {"tips", "tips.txt", documents::kTipsFileLimit, "1 MiB",
     [](const fs::path& folder) {
         documents::chooseTip(0.5, *common::medium::openMedium(folder), "tips.txt");
     }},
};

// Turns the outcome of a read into text, with "<no error>" for success. If the read hangs, the
// alarm signal ends the whole test program after ten seconds. The alarm is cancelled before
// returning, since otherwise it would strike during a later test.
std::string errorOf(const Reader& reader, const fs::path& folder) {
    ::alarm(10); // a read that waits for a writer would hang here
    std::string message;
    try {
        reader.read(folder);
        message = "<no error>";
    } catch (const std::exception& e) {
        message = e.what();
    }
    ::alarm(0);
    return message;
}

class FileLimits : public ::testing::TestWithParam<Reader> {};

TEST_P(FileLimits, AFileOverTheLimitIsRefusedAndOneAtItIsRead) {
    const Reader& reader = GetParam();
    TempDir dir;
    fs::path file = dir.path() / reader.file;
    // Creates the folders above the file too, and the file itself, which resize_file needs to
    // exist.
    writeFile(file, "");
    fs::resize_file(file, reader.limit + 1); // sparse: costs no disk
    std::string message = errorOf(reader, dir.path());
    EXPECT_NE(message.find(std::string("larger than ") + reader.limitText), std::string::npos) << message;
    // The message must name the file as well as the limit.
    EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
    // Cuts off the one byte too many. The file now holds nothing but zero bytes, so each reader
    // must also accept that as content.
    fs::resize_file(file, reader.limit);
    EXPECT_EQ(errorOf(reader, dir.path()), "<no error>");
}

TEST_P(FileLimits, APipeInItsPlaceIsAnErrorNotAWait) {
    const Reader& reader = GetParam();
    TempDir dir;
    fs::path file = dir.path() / reader.file;
    // mkfifo makes no parent folders, and the author text lies two folders down.
    fs::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Nothing ever opens the pipe for writing, so a plain blocking open would wait until the alarm
    // in errorOf.
    EXPECT_NE(errorOf(reader, dir.path()), "<no error>");
    // The pipe must still be there: a reader may not replace it with a file of its own.
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
}

INSTANTIATE_TEST_SUITE_P(Readers, FileLimits, ::testing::ValuesIn(kReaders), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest allows no blanks in test names, so "level table" becomes "level_table".
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

} // namespace
