/*
 * Checks the settings store on real files in a temporary folder: what is written must read back
 * byte for byte, and a write that fails or is killed must leave the settings on disk whole. A test
 * opens a store, changes it in memory and calls release, which writes the file; it then opens the
 * file again, since only a fresh store shows what reached the disk. Inner braces end the first
 * store before that, because a store with pending changes also writes them when it is destroyed.
 * Permissions do not stop root, so some tests run the call in a child process as the user nobody.
 */
#include "launcher/core/settings/settings.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using launcher::core::settings::SettingsError;
using launcher::core::settings::SettingsStore;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X's.
        char pattern[] = "/tmp/grimvale-settings-XXXXXX";
        dir = ::mkdtemp(pattern);
        // Only the path is set; its folder does not exist yet. Opening a store makes it, and tests
        // that write the file by hand have to make it first.
        file = dir / "Corvantis" / "Grimvale.ini";
    }
    // The mode is put back before the removal, since entries cannot be deleted from a folder
    // without write permission.
    void TearDown() override {
        ::chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
    }
    // The raw bytes of the file, past the store's own reader. A file that is missing gives the
    // same empty string as one that is empty.
    std::string contents() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    fs::path file;
};

TEST_F(SettingsTest, OpeningCreatesTheFileAndReadsGiveTheDefault) {
    auto store = SettingsStore::open(file);
    // The file is there straight after open, before a write or a release.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(store.readString("Main", "QuakeDir", ""), "");
    EXPECT_EQ(store.readString("Nope", "x", "fallback"), "fallback");
}

TEST_F(SettingsTest, AnyTitleRoundTripsAsASection) {
    // Characters with a meaning in an ini file, spaces at the ends that a reader might trim, line
    // ends that would split a header, and the empty title. "\\x41" is four characters, a backslash
    // and x41: if the backslash were not escaped itself, the title would come back as "A".
    const std::string titles[] = {
        "Plain",       "with/slash", "back\\slash", "a=b",
        "[bracketed]", "semi;colon", "\"quoted\"",  "  leading",
        "trailing  ",  "\tTab",      "caf\xE9",     "\xD0\xBC\xD0\xB8\xD1\x80",
        "#hash",       "]",          "[",           "line\nbreak",
        "cr\r",        "\\x41",      "a]b[c",       " ",
        "=",           "",
    };
    {
        auto store = SettingsStore::open(file);
        for (const auto& title : titles) {
            // The title is used in the value as well, so the same characters are tried on both
            // sides of the format.
            store.writeString(title, "LevelFileName", "map:" + title);
            store.writeString(title, "File1", "/q/Grimvale/maps/" + title);
        }
        store.release();
    }
    auto reread = SettingsStore::open(file);
    for (const auto& title : titles) {
        SCOPED_TRACE(title);
        EXPECT_EQ(reread.readString(title, "LevelFileName"), "map:" + title);
        EXPECT_EQ(reread.readString(title, "File1"), "/q/Grimvale/maps/" + title);
    }
}

TEST_F(SettingsTest, ValuesKeepEveryByte) {
    const std::string values[] = {"", " padded ", "a=b=c", "\\", "x\x01y", "quote\"", "\xFF\xFE", "[x]"};
    {
        auto store = SettingsStore::open(file);
        for (size_t i = 0; i < std::size(values); ++i)
            store.writeString("S", "v" + std::to_string(i), values[i]);
        store.release();
    }
    auto reread = SettingsStore::open(file);
    // The default "absent" differs from the values, so the empty string at v0 must really have
    // been stored; with an empty default its loss would not show.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reread.readString("S", "v" + std::to_string(i), "absent"), values[i]) << i;
}

// Bytes that are not valid UTF-8 turn into replacement characters on the way in, so the way back
// gives other bytes and the comparison fails.
bool isUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8() ==
           QByteArray(text.data(), qsizetype(text.size()));
}

// Titles are Windows-1252 bytes; the file holds their characters as UTF-8, and the five bytes
// that are no character as escapes.
TEST_F(SettingsTest, TheFileIsUtf8AndTitlesComeBackAsTheirBytes) {
    const std::string angstrom = "\xC5ngstr\xF6m";
    std::string everyHighByte;
    // The counter is an int because a signed char cannot hold 0x80 to 0xFF; the string ends up 128
    // bytes long.
    for (int c = 0x80; c <= 0xFF; ++c)
        everyHighByte += char(c);
    {
        auto store = SettingsStore::open(file);
        store.writeString(angstrom, "LevelFileName", "\x80uro \x93quoted\x94");
        // The same bytes as section, name and value, so the three places must escape and decode
        // alike.
        store.writeString(everyHighByte, everyHighByte, everyHighByte);
        store.release();
    }
    const std::string text = contents();
    EXPECT_TRUE(isUtf8(text)) << text;
    // One byte becomes two or three in the file: 0xC5, the letter Å, is written as C3 85, and
    // 0x80, the euro sign, as E2 82 AC.
    EXPECT_NE(text.find("[\xC3\x85ngstr\xC3\xB6m]"), std::string::npos) << text;
    EXPECT_NE(text.find("=\xE2\x82\xACuro \xE2\x80\x9Cquoted\xE2\x80\x9D"), std::string::npos) << text;
    for (const char* escaped : {"\\x81", "\\x8D", "\\x8F", "\\x90", "\\x9D"})
        EXPECT_NE(text.find(escaped), std::string::npos) << escaped;
    auto reread = SettingsStore::open(file);
    EXPECT_EQ(reread.readString(angstrom, "LevelFileName"), "\x80uro \x93quoted\x94");
    EXPECT_EQ(reread.readString(everyHighByte, everyHighByte), everyHighByte);
    ASSERT_EQ(reread.sections().size(), 2u);
    EXPECT_EQ(reread.sections()[0].name, angstrom);
}

// A file written before the store was UTF-8 holds the bytes themselves, also where they
// happen to form UTF-8 ("\xC3\xA9" is the two letters "Ã©" there). It reads as it always did
// and is UTF-8 from its next write on.
TEST_F(SettingsTest, AFileOfRawBytesIsStillRead) {
    fs::create_directories(file.parent_path());
    // The E9 before the bracket is not valid UTF-8, and nothing else in this text tells it from a
    // UTF-8 file. If C3 A9 were decoded all the same, it would come back as the single byte E9 and
    // the path would name another file.
    std::ofstream(file, std::ios::binary)
        << "[Caf\xE9]\nLevelFileName=gv1\nFile1=/q/Grimvale/maps/\xC3\xA9.bsp\n";
    {
        auto store = SettingsStore::open(file);
        EXPECT_EQ(store.readString("Caf\xE9", "LevelFileName"), "gv1");
        EXPECT_EQ(store.readString("Caf\xE9", "File1"), "/q/Grimvale/maps/\xC3\xA9.bsp");
        // A write to an unrelated section is enough: the check below wants the whole file in
        // UTF-8, with the old entries converted too.
        store.writeString("Main", "Version", "Demo 1.0");
        store.release();
    }
    EXPECT_TRUE(isUtf8(contents()));
    auto reread = SettingsStore::open(file);
    EXPECT_EQ(reread.readString("Caf\xE9", "File1"), "/q/Grimvale/maps/\xC3\xA9.bsp");
    EXPECT_EQ(reread.readString("Caf\xE9", "LevelFileName"), "gv1");
}

TEST(SettingsDefaultFile, IsAbsoluteWhateverTheEnvironment) {
    struct Case {
        const char* configHome;
        const char* home;
        const char* file;
    };
    // The config folder goes first, then .config in the home, then .config in the working folder;
    // an empty string counts as not set. A relative path is joined to the working folder and
    // tidied, so "../conf" from /work/here gives /work/conf.
    const Case cases[] = {
        {"/etc/xdg-user", "/home/ann", "/etc/xdg-user/Corvantis/Grimvale.ini"},
        {"", "/home/ann", "/home/ann/.config/Corvantis/Grimvale.ini"},
        {"conf", "/home/ann", "/work/here/conf/Corvantis/Grimvale.ini"},
        {"../conf", "", "/work/conf/Corvantis/Grimvale.ini"},
        {"", "rel", "/work/here/rel/.config/Corvantis/Grimvale.ini"},
        {"", "", "/work/here/.config/Corvantis/Grimvale.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsStore::defaultFileFor(c.configHome, c.home, "/work/here"), fs::path(c.file))
            << c.configHome << " " << c.home;
}

TEST_F(SettingsTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    auto store = SettingsStore::open(file);
    store.writeString("Main", "Version", "1");
    store.writeString("MAIN", "version", "2");
    EXPECT_EQ(store.readString("main", "VERSION"), "2");
    // The second write went into the section of the first and did not add "MAIN" beside it.
    ASSERT_EQ(store.sections().size(), 1u);
    EXPECT_EQ(store.sections()[0].name, "Main");
}

// Writes that find their value again after the sections around it were added, moved or removed,
// in a section read from the file and in one made by a write.
TEST_F(SettingsTest, AValueIsFoundAgainWhateverHappenedToTheOtherSections) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[First]\nName=a\n[Level]\nFile1=/one\nFile2=/two\n";
    auto store = SettingsStore::open(file);
    // Names are written once before the sections move and again afterwards, so a position
    // remembered from the first write would by then point at the wrong place.
    store.writeString("level", "FILE1", "/one again");
    store.writeString("First", "Name", "b");
    store.writeString("Made", "Key", "1");
    for (int i = 0; i < 40; ++i) // the sections' storage grows and moves
        store.writeString("Other" + std::to_string(i), "Key", "x");
    store.writeString("LEVEL", "file2", "/two again");
    store.writeString("made", "KEY", "2");
    store.deleteSection("First"); // every section after it moves
    store.writeString("Level", "File1", "/one last");
    store.writeString("Level", "File3", "/three");
    store.writeString("Made", "key", "3");
    store.writeString("FIRST", "Other", "c"); // made again, empty
    store.writeString("first", "NAME", "d");
    store.release();

    auto reread = SettingsStore::open(file);
    // These point into the store's own list, which stays valid because reread is not changed after
    // this.
    const SettingsStore::Section* level = nullptr;
    const SettingsStore::Section* made = nullptr;
    for (const auto& section : reread.sections()) {
        // An exact comparison on purpose: the section was also written as "level" and "LEVEL", and
        // it must have kept the spelling from the file.
        if (section.name == "Level")
            level = &section;
        if (section.name == "Made")
            made = &section;
    }
    ASSERT_TRUE(level && made);
    // Three and not more: FILE1 and file2 changed the values already there, and only File3 was
    // added, at the end.
    ASSERT_EQ(level->values.size(), 3u);
    EXPECT_EQ(level->values[0].name, "File1");
    EXPECT_EQ(level->values[0].text, "/one last");
    EXPECT_EQ(level->values[1].name, "File2");
    EXPECT_EQ(level->values[1].text, "/two again");
    EXPECT_EQ(level->values[2].text, "/three");
    ASSERT_EQ(made->values.size(), 1u);
    EXPECT_EQ(made->values[0].name, "Key");
    EXPECT_EQ(made->values[0].text, "3");
    EXPECT_EQ(reread.readString("First", "Other"), "c");
    // The section was deleted while Name was "b", so "d" comes from the section made anew.
    EXPECT_EQ(reread.readString("First", "Name"), "d");
}

TEST_F(SettingsTest, DeleteSectionRemovesEverythingInItAndNothingElse) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[Level]\nLevelFileName=gv1\nFile1=/a\nHandAdded=kept?\n[Main]\nQuakeDir=/q/\n";
    {
        auto store = SettingsStore::open(file);
        // Named in another case than in the file. HandAdded, which a user put in, must go as well,
        // and the section after it must stay.
        store.deleteSection("level");
        store.release();
    }
    auto reread = SettingsStore::open(file);
    EXPECT_EQ(reread.readString("Level", "HandAdded"), "");
    EXPECT_EQ(reread.readString("Level", "LevelFileName"), "");
    EXPECT_EQ(reread.readString("Main", "QuakeDir"), "/q/");
}

TEST_F(SettingsTest, ADamagedFileKeepsWhatCanStillBeRead) {
    fs::create_directories(file.parent_path());
    // In order: a line with no equals sign, an equals sign with no name, and a section header that
    // breaks off without its bracket.
    std::string damaged = "[Main]\nQuakeDir=/games/quake/\n\x01\x02garbage\xff no equals\n=\n[Cut Sect";
    // The length is given because the string would otherwise end at the first zero byte. The text
    // then breaks off in the middle of a name.
    damaged +=
        std::string("\0\0\0", 3) + "\n[Level]\nLevelFileName=gv2\nFile1=/q/x\nFile2=/q/y\n[Trunc]\nLevelFile";
    std::ofstream(file, std::ios::binary) << damaged;
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store.readString("Main", "QuakeDir"), "/games/quake/");
    EXPECT_EQ(store.readString("Level", "LevelFileName"), "gv2");
    EXPECT_EQ(store.readString("Level", "File2"), "/q/y");
    // The name without an equals sign is not a value, so the default comes back.
    EXPECT_EQ(store.readString("Trunc", "LevelFile"), "");
    // Forces the damaged file to be written anew; what could be read from it must survive that.
    store.writeString("Main", "Version", "Demo 1.0");
    store.release();
    auto reread = SettingsStore::open(file);
    EXPECT_EQ(reread.readString("Level", "File1"), "/q/x");
    EXPECT_EQ(reread.readString("Main", "Version"), "Demo 1.0");
}

TEST_F(SettingsTest, WritesHappenOnceAtReleaseAndUnwindingStillKeepsThem) {
    {
        auto store = SettingsStore::open(file);
        store.writeString("Main", "QuakeDir", "/q/");
        // Open has made the file, but the value is still only in memory.
        EXPECT_EQ(contents(), "");
        store.release();
    }
    EXPECT_NE(contents().find("QuakeDir=/q/"), std::string::npos);
    try {
        auto store = SettingsStore::open(file);
        store.writeString("Lvl", "File1", "/q/a");
        // Thrown before release, so it is the destructor that has to write the value while the
        // stack unwinds.
        throw std::runtime_error("copy failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(SettingsStore::open(file).readString("Lvl", "File1"), "/q/a");
}

// A dotfile manager keeps the store as a link into its own folder: the link stays, the
// file it names is written.
TEST_F(SettingsTest, AStoreThatIsALinkIsWrittenThrough) {
    const fs::path kept = dir / "dotfiles" / "grimvale.ini";
    fs::create_directories(kept.parent_path());
    std::ofstream(kept) << "[Main]\nQuakeDir=/old/\n";
    fs::create_directories(file.parent_path());
    // The target is relative to the folder of the link, Corvantis, and so leads to
    // dir/dotfiles/grimvale.ini.
    fs::create_symlink("../dotfiles/grimvale.ini", file);
    {
        auto store = SettingsStore::open(file);
        EXPECT_EQ(store.readString("Main", "QuakeDir"), "/old/");
        store.writeString("Main", "QuakeDir", "/new/");
        store.release();
    }
    // Replacing the file at the link's own path would leave a plain file here and the old text in
    // dotfiles.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../dotfiles/grimvale.ini");
    EXPECT_EQ(SettingsStore::open(kept).readString("Main", "QuakeDir"), "/new/");
}

TEST_F(SettingsTest, StoringTheSameValueAgainLeavesTheFileAlone) {
    {
        auto store = SettingsStore::open(file);
        store.writeString("Main", "Version", "Demo 1.0");
        store.release();
    }
    struct stat before {};
    ::stat(file.c_str(), &before);
    {
        auto store = SettingsStore::open(file);
        // The same value under another spelling of its name is no change either, so release has
        // nothing to write.
        store.writeString("MAIN", "version", "Demo 1.0");
        store.release();
    }
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino); // a rewrite would have replaced the file
    {
        // The opposite case: once a value differs, the file must be written, with the new entry
        // beside the changed one.
        auto store = SettingsStore::open(file);
        store.writeString("Main", "Version", "Demo 2.0");
        store.writeString("Main", "QuakeDir", "/q/");
        store.release();
    }
    auto reread = SettingsStore::open(file);
    EXPECT_EQ(reread.readString("Main", "Version"), "Demo 2.0");
    EXPECT_EQ(reread.readString("Main", "QuakeDir"), "/q/");
}

// Gives the error's text, or an empty string when all went well. A plain string because asNobody
// can pass bytes back from its child but not an exception.
std::string openAndWrite(const fs::path& file) {
    try {
        auto store = SettingsStore::open(file);
        store.writeString("Main", "Version", "Demo 1.0");
        store.release();
    } catch (const SettingsError& e) {
        return e.what();
    }
    return {};
}

const passwd& nobody() {
    static const passwd* user = ::getpwnam("nobody");
    if (!user)
        throw std::runtime_error("no user nobody here");
    return *user;
}

// Needs root. The temporary folder is open to its owner only, so nobody could not even enter it
// before this. lchown changes a link itself and not what it points to, and the top folder is done
// separately because the iterator does not list it.
void handToNobody(const fs::path& top) {
    for (const auto& entry : fs::recursive_directory_iterator(top))
        ASSERT_EQ(::lchown(entry.path().c_str(), nobody().pw_uid, nobody().pw_gid), 0) << entry.path();
    ASSERT_EQ(::lchown(top.c_str(), nobody().pw_uid, nobody().pw_gid), 0);
}

// Runs the call in a child as the user nobody; its result comes back through a pipe.
std::string asNobody(const std::function<std::string()>& call) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    // The child gets a copy of the memory, open stores included: what the call changes there is
    // not seen by the parent, and only the result and the files come back.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group goes first, because once the user is no longer root the group cannot be
        // changed. Exit code 2 means this step failed and 3 that the result was not sent whole.
        if (::setresgid(nobody().pw_gid, nobody().pw_gid, nobody().pw_gid) != 0 ||
            ::setresuid(nobody().pw_uid, nobody().pw_uid, nobody().pw_uid) != 0)
            ::_exit(2);
        const std::string result = call();
        // Leaves by _exit, so that destructors and exit handlers copied from the parent do not run
        // a second time in the child.
        const bool sent = ::write(pipeEnds[1], result.data(), result.size()) == ssize_t(result.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end by now; while that was open, the read below would
    // wait for more and not see the end.
    std::string result;
    char buffer[4096];
    // Read to the end before waiting for the child: a result larger than the pipe holds would
    // otherwise leave both waiting for each other.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child as nobody failed: " << status;
    return result;
}

TEST_F(SettingsTest, AFailedWriteNamesTheFileAndTheReason) {
    fs::create_directories(file.parent_path());
    // Opened while the folder can still be written, so that it is the release that fails and not
    // the open.
    auto store = SettingsStore::open(file);
    // Root writes into any folder whatever its mode: make the file system read-only instead,
    // or where nothing can be mounted, write as a user.
    const bool mounted =
        ::geteuid() == 0 &&
        std::system(("mount -t tmpfs -o ro,size=64k tmpfs '" + file.parent_path().string() + "'").c_str()) ==
            0;
    // Three ways to make the write fail: root with a read-only mount, root without one through a
    // child as nobody, and an ordinary user directly. In the second, nobody must own the folder,
    // or the mode below would not be what stops the write.
    const bool asUser = !mounted && ::geteuid() == 0;
    if (asUser)
        handToNobody(dir);
    // Mode 0500 is set on the folder and not the file: the store replaces its file, and for that a
    // new entry has to be made in the folder.
    if (!mounted)
        ::chmod(file.parent_path().c_str(), 0500);
    store.writeString("Main", "Version", "Demo 1.0");
    // The return type is spelled out because the two returns, a char pointer and empty braces, do
    // not agree on one.
    const auto release = [&]() -> std::string {
        try {
            store.release();
        } catch (const SettingsError& e) {
            return e.what();
        }
        return {};
    };
    const std::string message = asUser ? asNobody(release) : release();
    if (mounted)
        std::system(("umount '" + file.parent_path().string() + "'").c_str());
    else
        ::chmod(file.parent_path().c_str(), 0700); // or the folder cannot be cleaned up
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    // Which reason appears depends on the way taken: the mount gives the second, the mode the
    // first.
    EXPECT_TRUE(message.find("Permission denied") != std::string::npos ||
                message.find("Read-only file system") != std::string::npos)
        << message;
}

// The store is read back with a limit: a store beyond it is never written, so the file
// keeps what it had and stays readable.
TEST_F(SettingsTest, AStoreThatWouldOutgrowItsReadLimitIsNotWritten) {
    {
        auto store = SettingsStore::open(file);
        store.writeString("Main", "Version", "Demo 1.0");
        store.release();
    }
    const std::string before = contents();
    auto store = SettingsStore::open(file);
    // The value alone is as long as the limit, so with its section, name and line ends the text is
    // certainly past it.
    store.writeString("Level", "File1", std::string(SettingsStore::kFileLimit, 'x'));
    try {
        store.release();
        FAIL() << "written";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(contents(), before);
    {
        // Unwinding writes pending changes, but never such a store either.
        auto unwound = SettingsStore::open(file);
        // No release here: the store is destroyed at the brace with the change pending, and that
        // must neither write the file nor let an error out.
        unwound.writeString("Level", "File1", std::string(SettingsStore::kFileLimit, 'x'));
    }
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(SettingsStore::open(file).readString("Main", "Version"), "Demo 1.0");
}

TEST_F(SettingsTest, AFolderInTheWayIsReported) {
    // Works as root too: the settings folder's place is taken by a file.
    fs::create_directories(dir);
    // A plain file where the folder should be. Open has to make that folder, so the error comes
    // there and not at the first release.
    std::ofstream(dir / "Corvantis") << "not a folder";
    EXPECT_THROW(SettingsStore::open(file), SettingsError);
}

// A store that is there but cannot be read is never taken for an empty one: the records
// in it would be lost at the next write.
TEST_F(SettingsTest, AnUnreadableFileIsAnErrorAndLeftAlone) {
    struct Case {
        const char* name;
        // Puts something at the store's path that cannot be read as settings; the folder around it
        // is made afresh before.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [&] { fs::create_directories(file / "inside"); }, "not a regular file"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"too large",
         [&] {
             std::ofstream(file) << "[Level]\nFile1=/q/a\n";
             // One byte past the limit, with a good section at the start, so the size alone is the
             // reason.
             fs::resize_file(file, SettingsStore::kFileLimit + 1);
         },
         "larger than 16 MiB"},
        {"no permission",
         [&] {
             std::ofstream(file) << "[Level]\nFile1=/q/a\n";
             fs::permissions(file, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that the count of entries further down starts from
        // nothing.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        c.make();
        // Root reads a file whatever its mode: that case is run as a user.
        const bool asUser = std::string(c.name) == "no permission" && ::geteuid() == 0;
        if (asUser)
            handToNobody(dir);
        // lstat and not stat, to look at what stands at the path itself. Taken after make and the
        // change of owner, so the comparison covers only the attempt.
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        ::alarm(10); // an open that waits for a writer would hang here
        const auto attempt = [&] { return openAndWrite(file); };
        const std::string message = asUser ? asNobody(attempt) : attempt();
        ::alarm(0);
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        // A new inode would mean the file was replaced; mode, size and time show a change made in
        // place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // The one entry is the store's own path, whatever kind of thing the case put there.
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
            << "a temporary file was left";
    }
}

// A writer killed at any moment leaves the old or the new file, never a mix.
TEST_F(SettingsTest, KillDuringWritesLeavesAWholeFile) {
    // Large, so that writing takes long enough for a kill to fall in the middle of it.
    const std::string big(200000, 'v');
    {
        auto store = SettingsStore::open(file);
        // A whole file exists before the first child starts, so even a kill before its first
        // release leaves something to read.
        store.writeString("Main", "Generation", "0");
        store.release();
    }
    // The wait before the kill grows from 2 ms to 30.5 ms over the twenty rounds, so that it meets
    // the writer at different steps. SIGKILL cannot be caught, so the child gets no chance to
    // clean up or to finish the file.
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        if (child == 0) {
            // No end of its own: the child must not return into the test runner, and only the kill
            // stops it.
            for (int i = 1;; ++i) {
                auto store = SettingsStore::open(file);
                store.writeString("Main", "Generation", std::to_string(i));
                store.writeString("Main", "Payload", big);
                store.release();
            }
        }
        ::usleep(2000 + round * 1500);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        auto store = SettingsStore::open(file);
        std::string payload = store.readString("Main", "Payload");
        // Empty is allowed, because the child may die before its first release is through. A
        // payload of another length would be half a file.
        EXPECT_TRUE(payload.empty() || payload == big) << "torn payload of " << payload.size();
        // Written in the first file and in the later ones, so its absence would mean that a whole
        // file was lost.
        EXPECT_FALSE(store.readString("Main", "Generation").empty());
    }
}

} // namespace
