#include "launcher/platform/single_instance.h"
#include "tests/support/sample_cd.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using launcher::platform::SingleInstance;

namespace {

QString socketPath(const char* tag) {
    return QString::fromStdString((testsupport::makeTempDir(tag) / "grimvale-test").string());
}

TEST(SingleInstance, TheSecondCopyBringsTheFirstForward) {
    const QString path = socketPath("single-two");
    int forwarded = 0;
    SingleInstance first(path);
    ASSERT_FALSE(first.alreadyRunning([&] { ++forwarded; }));
    SingleInstance second(path);
    EXPECT_TRUE(second.alreadyRunning([] { FAIL() << "the second copy is never brought forward"; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded == 1; }, 2000));
    SingleInstance third(path);
    EXPECT_TRUE(third.alreadyRunning({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded == 2; }, 2000));
}

TEST(SingleInstance, ASocketLeftByACrashedCopyDoesNotLockOut) {
    const QString path = socketPath("single-stale");
    // A socket file nobody listens on any more, as a killed copy leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.toLocal8Bit().constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(path.toStdString()));

    int forwarded = 0;
    SingleInstance first(path);
    EXPECT_FALSE(first.alreadyRunning([&] { ++forwarded; }));
    SingleInstance second(path);
    EXPECT_TRUE(second.alreadyRunning({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded == 1; }, 2000));
}

TEST(SingleInstance, TheSocketIsTheUsersOnlyAndGoesWithTheFirstCopy) {
    const QString path = socketPath("single-rights");
    {
        SingleInstance first(path);
        ASSERT_FALSE(first.alreadyRunning({}));
        struct stat info {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
    EXPECT_FALSE(fs::exists(path.toStdString()));
    SingleInstance next(path);
    EXPECT_FALSE(next.alreadyRunning({}));
}

TEST(SingleInstance, ASocketThatCannotBeMadeCountsAsNoOtherCopy) {
    // Longer than a socket address can hold.
    const QString path = socketPath("single-long") + QString(200, QLatin1Char('x'));
    SingleInstance first(path);
    EXPECT_FALSE(first.alreadyRunning({}));
    SingleInstance second(path);
    EXPECT_FALSE(second.alreadyRunning({}));
}

TEST(SingleInstance, ThePathIsPerUserAndPrefersTheRuntimeFolder) {
    const QString uid = QString::number(::getuid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = QString::fromStdString(testsupport::makeTempDir("runtime").string());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    EXPECT_EQ(SingleInstance::defaultPath(), runtime + "/grimvale-" + uid);
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    EXPECT_TRUE(SingleInstance::defaultPath().endsWith("/grimvale-" + uid));
    EXPECT_FALSE(SingleInstance::defaultPath().startsWith("/nonexistent"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
