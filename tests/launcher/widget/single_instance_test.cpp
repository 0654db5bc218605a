/*
 * Checks that one of several launcher copies becomes the first and that later ones make it come
 * forward instead of running on. SingleInstance uses a local socket to reach the first copy and a
 * lock file, the socket's path plus ".lock", to settle who is first. Most tests play the copies as
 * several objects in one process; the race needs real processes and forks them. The later tests
 * cover where the socket goes by default, steered through XDG_RUNTIME_DIR and TMPDIR, and which
 * folders are accepted for it.
 */
#include "launcher/platform/instance_lock.h"
#include "launcher/platform/private_folder.h"
#include "launcher/platform/single_instance.h"
#include "tests/support/sample_cd.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using launcher::platform::InstanceLock;
using launcher::platform::isPrivateFolder;
using launcher::platform::makePrivateFolder;
using launcher::platform::SingleInstance;

namespace {

// Nothing exists at the returned path yet. Objects built on the same path count as copies of one
// launcher.
QString socketPath(const char* tag) {
    return QString::fromStdString((testsupport::makeTempDir(tag) / "grimvale-test").string());
}

TEST(SingleInstance, TheSecondCopyBringsTheFirstForward) {
    const QString path = socketPath("single-two");
    int forwarded = 0;
    SingleInstance first(path);
    // The first copy gets false and its callback is kept, to be called once for each later copy.
    ASSERT_FALSE(first.alreadyRunning([&] { ++forwarded; }));
    SingleInstance second(path);
    EXPECT_TRUE(second.alreadyRunning([] { FAIL() << "the second copy is never brought forward"; }));
    // The callback runs from the first copy's event loop, so the test has to keep events going;
    // right after the call the count may still be 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded == 1; }, 5000));
    SingleInstance third(path);
    EXPECT_TRUE(third.alreadyRunning({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded == 2; }, 5000));
}

TEST(SingleInstance, ASocketLeftByACrashedCopyDoesNotLockOut) {
    const QString path = socketPath("single-stale");
    // A socket file nobody listens on any more, as a killed copy leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.toLocal8Bit().constData());
    // Binding creates the socket file and closing the descriptor does not remove it, so the file
    // stays with nobody behind it. The check that it exists keeps the test from passing on an
    // empty folder.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(path.toStdString()));

    int forwarded = 0;
    SingleInstance first(path);
    EXPECT_FALSE(first.alreadyRunning([&] { ++forwarded; }));
    // The copy that took over must be a full first copy, so a second one has to reach it.
    SingleInstance second(path);
    EXPECT_TRUE(second.alreadyRunning({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded == 1; }, 5000));
}

TEST(SingleInstance, TheSocketIsTheUsersOnlyAndGoesWithTheFirstCopy) {
    const QString path = socketPath("single-rights");
    {
        SingleInstance first(path);
        ASSERT_FALSE(first.alreadyRunning({}));
        struct stat info {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // The mask keeps the bits of group and others. A mode of 0755 would leave 055 and fail.
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
    // The first copy went out of scope with the block, and its destructor has to take the socket
    // file along.
    EXPECT_FALSE(fs::exists(path.toStdString()));
    SingleInstance next(path);
    EXPECT_FALSE(next.alreadyRunning({}));
}

TEST(SingleInstance, ASocketThatCannotBeMadeCountsAsNoOtherCopy) {
    // Longer than a socket address can hold.
    const QString path = socketPath("single-long") + QString(200, QLatin1Char('x'));
    SingleInstance first(path);
    EXPECT_FALSE(first.alreadyRunning({}));
    // The first object is still alive here. If it had kept its lock after failing to make the
    // socket, this copy would take it for a running launcher.
    SingleInstance second(path);
    EXPECT_FALSE(second.alreadyRunning({}));
}

TEST(SingleInstance, CopiesStartedInTheSameInstantHaveExactlyOneFirst) {
    const std::string lockPath = (testsupport::makeTempDir("single-race") / "grimvale.lock").string();
    // Two of these pipes signal by end of file: closing start lets all copies go at once, closing
    // hold lets them exit. Through results each copy sends one byte, '1' if it got the lock and
    // '0' if not.
    int start[2], results[2], hold[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(hold), 0);
    constexpr int kCopies = 12;
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only plain system calls here: the parent may have other threads.
            ::close(start[1]);
            ::close(hold[1]);
            // The write ends had to be closed first: a pipe reports its end only when no process
            // holds one, so a child keeping its own would wait for ever.
            char byte;
            (void)!::read(start[0], &byte, 1); // all copies go when the parent closes the pipe
            InstanceLock lock;
            const char won = lock.tryTake(lockPath) ? '1' : '0';
            (void)!::write(results[1], &won, 1);
            (void)!::read(hold[0], &byte, 1); // keep the lock until every copy has tried
            ::_exit(0);
        }
        copies.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    ::close(results[1]);
    ::close(hold[0]);
    int first = 0, later = 0;
    char won;
    // The parent has closed its own write end, so if a child dies without answering, the read
    // returns 0 and the loop ends with a short count instead of hanging. Only after the loop is
    // hold closed; a winner that left earlier could let a late copy win too.
    while (first + later < kCopies && ::read(results[0], &won, 1) == 1)
        (won == '1' ? first : later)++;
    ::close(hold[1]);
    for (pid_t pid : copies)
        ::waitpid(pid, nullptr, 0);
    ::close(results[0]);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, kCopies - 1);
}

TEST(SingleInstance, ACopyThatLosesTheLockLeavesTheSocketAlone) {
    // The first copy holds the lock but has not bound its socket yet.
    const QString path = socketPath("single-lost");
    InstanceLock holder;
    // Takes the lock under the name SingleInstance uses, so the next copy finds it held with no
    // socket to talk to. It must still count as second and must not create the socket itself.
    ASSERT_TRUE(holder.tryTake((path + ".lock").toStdString()));
    SingleInstance second(path);
    EXPECT_TRUE(second.alreadyRunning([] { FAIL() << "the second copy is never brought forward"; }));
    EXPECT_FALSE(fs::exists(path.toStdString()));
    holder.release();
    SingleInstance next(path);
    EXPECT_FALSE(next.alreadyRunning({}));
    EXPECT_TRUE(fs::exists(path.toStdString()));
}

TEST(SingleInstance, OnlyAFolderOfTheUsersOwnIsTrusted) {
    const fs::path base = testsupport::makeTempDir("single-folder");
    const fs::path own = base / "own";
    ASSERT_TRUE(makePrivateFolder(own.string()));
    // Compared as a whole, so the folder must have exactly mode 0700.
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(makePrivateFolder(own.string())) << "an existing private folder is reused";

    const fs::path open = base / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path link = base / "link";
    // The link points to a folder that would pass by itself, so it can only be refused for being a
    // link.
    fs::create_directory_symlink(own, link);
    const fs::path file = base / "file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
    ::chmod(file.c_str(), 0600);
    // One has mode 0755, one is a link and one is a plain file. makePrivateFolder must refuse them
    // as well, not repair or reuse them.
    for (const fs::path& refused : {open, link, file}) {
        EXPECT_FALSE(isPrivateFolder(refused.string())) << refused;
        EXPECT_FALSE(makePrivateFolder(refused.string())) << refused;
    }
    EXPECT_FALSE(isPrivateFolder((base / "missing").string()));
}

// Sets or clears a variable for the lifetime of the object.
class EnvironmentScope {
  public:
    // A null value removes the variable. Whether it was set is noted apart from its value, because
    // an unset variable and an empty one both read as empty.
    EnvironmentScope(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        saved_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentScope() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// A folder with the right mode that another user made first.
fs::path folderOfAnotherUser(const fs::path& path) {
    ::mkdir(path.c_str(), 0700);
    // Giving a folder away takes root. For an ordinary user the folder just made stays their own,
    // and root's home serves as the foreign one.
    if (::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0)
        return path;
    return "/root"; // owned by root with mode 0700 on Debian
}

TEST(SingleInstance, AFolderAnotherUserMadeFirstIsNotUsed) {
    const fs::path temp = testsupport::makeTempDir("single-taken");
    const QString uid = QString::number(::getuid());
    const fs::path taken = folderOfAnotherUser(temp / ("grimvale-" + uid.toStdString()));
    // Root could not give the folder away, and /root is its own, so no foreign folder is at hand.
    if (taken == "/root" && ::geteuid() == 0)
        GTEST_SKIP() << "cannot make a folder for another user";
    EXPECT_FALSE(isPrivateFolder(taken.string()));

    EnvironmentScope noRuntime("XDG_RUNTIME_DIR", nullptr);
    EnvironmentScope tempHere("TMPDIR", temp.c_str());
    const QString path = SingleInstance::defaultPath();
    // Only a foreign folder that sits in the temporary folder under the expected name blocks the
    // default path. When /root is used instead, the temporary folder is still usable and nothing
    // is claimed about the path.
    if (taken.parent_path() == temp) {
        EXPECT_TRUE(path.isEmpty()) << path.toStdString();
    }
    // Runs unguarded rather than ending at once.
    SingleInstance guard(path);
    EXPECT_FALSE(guard.alreadyRunning({}));
    // Another user's runtime folder is not trusted either.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(taken.string()));
    EXPECT_FALSE(SingleInstance::defaultPath().startsWith(QString::fromStdString(taken.string())));
}

TEST(SingleInstance, WithoutARuntimeFolderAPrivateOneIsMade) {
    const fs::path temp = testsupport::makeTempDir("single-tmp");
    EnvironmentScope noRuntime("XDG_RUNTIME_DIR", nullptr);
    EnvironmentScope tempHere("TMPDIR", temp.c_str());
    const QString path = SingleInstance::defaultPath();
    const fs::path folder = temp / ("grimvale-" + std::to_string(::getuid()));
    // In the temporary folder a private subfolder is made and the socket goes inside it, unlike in
    // the runtime folder, where it lies directly.
    EXPECT_EQ(fs::path(path.toStdString()).parent_path(), folder);
    EXPECT_TRUE(isPrivateFolder(folder.string()));
}

TEST(SingleInstance, ThePathIsPerUserAndPrefersTheRuntimeFolder) {
    const QString uid = QString::number(::getuid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = QString::fromStdString(testsupport::makeTempDir("runtime").string());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    EXPECT_EQ(SingleInstance::defaultPath(), runtime + "/grimvale-" + uid);
    // A runtime folder that does not exist is passed over, yet the path still ends in the user's
    // number, since the fallback uses the same name.
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    EXPECT_TRUE(SingleInstance::defaultPath().endsWith("/grimvale-" + uid));
    EXPECT_FALSE(SingleInstance::defaultPath().startsWith("/nonexistent"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
