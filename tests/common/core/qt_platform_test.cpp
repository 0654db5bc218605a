/*
 * Covers the steps by which common decides whether Qt should use its xcb platform: reading a
 * display name, finding out whether an X server answers there, and weighing that against a
 * platform already chosen. Names and choices are checked with tables of cases. Reachability is
 * tested with real listening sockets, local ones in a private folder and a TCP one on loopback, so
 * no X server is needed. The last test changes the environment of the process itself.
 */
#include "common/qt_platform.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using common::XDisplayAddress;

// An address of nullopt means that the name must be refused. An empty host stands for the local
// machine, which is reached through a socket file.
struct NameCase {
    const char* display;
    std::optional<XDisplayAddress> address;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.display; }
};

class ParseDisplayName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ParseDisplayName, FindsHostAndNumber) {
    EXPECT_EQ(common::parseDisplayName(GetParam().display), GetParam().address);
}

// A screen number is dropped, so ":1.0" is display 1, and "unix" before the colon or a slash gives
// an empty host. The number must be digits to its end or to the dot: ":1x" and ":-1" fail, and so
// does one too large for the type.
INSTANTIATE_TEST_SUITE_P(Cases, ParseDisplayName,
                         ::testing::Values(NameCase{":0", XDisplayAddress{"", 0}},
                                           NameCase{":1.0", XDisplayAddress{"", 1}},
                                           NameCase{"unix:12", XDisplayAddress{"", 12}},
                                           NameCase{"unix/host:3", XDisplayAddress{"", 3}},
                                           NameCase{"localhost:10.0", XDisplayAddress{"localhost", 10}},
                                           NameCase{"tcp/example.org:2", XDisplayAddress{"example.org", 2}},
                                           NameCase{"", std::nullopt}, NameCase{":", std::nullopt},
                                           NameCase{":x", std::nullopt}, NameCase{":1x", std::nullopt},
                                           NameCase{":-1", std::nullopt}, NameCase{"wayland-0", std::nullopt},
                                           NameCase{"host::0", std::nullopt},
                                           NameCase{":99999999999999999999", std::nullopt}));

// A private folder standing for /tmp/.X11-unix.
class XSocketFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qt-platform-test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // -1 means that no listener is open, either because the test never called listen() or
        // because it closed the socket itself.
        if (listener_ >= 0)
            ::close(listener_);
        fs::remove_all(folder_);
    }
    // Hides the system call of the same name inside the fixture, which is why the calls below are
    // written with "::".
    void listen(const std::string& name) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder_ / name).string();
        // string::copy adds no terminator. The address starts zeroed and the last byte is left
        // alone, so the path always ends in a null.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind creates the socket file, and that file stays when the socket is closed.
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(listener_, 4), 0);
    }
    fs::path folder_;
    int listener_ = -1;
};

TEST_F(XSocketFolder, AServerListeningIsReachable) {
    listen("X7");
    EXPECT_TRUE(common::xServerReachable({"", 7}, folder_));
    // Display 8 would be the file X8, which does not exist here.
    EXPECT_FALSE(common::xServerReachable({"", 8}, folder_));
}

TEST_F(XSocketFolder, ASocketLeftByAServerThatHasGoneIsNot) {
    listen("X7");
    ::close(listener_);
    // Keeps TearDown from closing the same descriptor again, which by then could belong to
    // something else.
    listener_ = -1;
    // Makes sure the file is still there, so the refusal below comes from the missing server and
    // not from a missing file.
    ASSERT_TRUE(fs::exists(folder_ / "X7"));
    EXPECT_FALSE(common::xServerReachable({"", 7}, folder_));
}

TEST(XServerReachable, ConnectsOverTcpForAHostName) {
    // A listener on a free loopback port stands for display (port - 6000).
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one; getsockname below reads back which.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t size = sizeof(address);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // The reverse of the rule that display n listens on port 6000 + n: port 40001, for example, is
    // display 34001.
    const int display = ntohs(address.sin_port) - 6000;
    // Nothing calls accept here. The system completes the connection from the listen queue, and
    // that is enough to count as reachable.
    EXPECT_TRUE(common::xServerReachable({"127.0.0.1", display}));
    ::close(listener);
    EXPECT_FALSE(common::xServerReachable({"127.0.0.1", display}));
    // 60000 + 6000 is 66000, above the highest port, 65535, so this number has to be refused and
    // not wrapped round to another port.
    EXPECT_FALSE(common::xServerReachable({"127.0.0.1", 60000}));
}

struct ChoiceCase {
    std::optional<std::string> platform;
    std::optional<std::string> display;
    bool reachable;
    bool useXcb;
};

class ShouldUseXcb : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ShouldUseXcb, OnlyWhenNothingIsChosenAndXAnswers) {
    const ChoiceCase& c = GetParam();
    // The plus signs below turn these two lambdas into plain function pointers. Their own types
    // differ, and the conditional expression needs one common type.
    const auto yes = [](const XDisplayAddress&) { return true; };
    const auto no = [](const XDisplayAddress&) { return false; };
    EXPECT_EQ(common::shouldUseXcb(c.platform, c.display, c.reachable ? +yes : +no), c.useXcb);
}

// An empty platform counts as none chosen. "nonsense" gives false although the probe would say
// yes, because it holds no display to ask for.
INSTANTIATE_TEST_SUITE_P(Cases, ShouldUseXcb,
                         ::testing::Values(ChoiceCase{std::nullopt, ":0", true, true},
                                           ChoiceCase{"", ":0", true, true},
                                           ChoiceCase{std::nullopt, ":0", false, false},
                                           ChoiceCase{std::nullopt, std::nullopt, true, false},
                                           ChoiceCase{std::nullopt, "nonsense", true, false},
                                           ChoiceCase{"wayland", ":0", true, false},
                                           ChoiceCase{"offscreen", ":0", true, false}));

// The user's own choice is never taken back, whatever is released.
TEST(ReleaseQtPlatformChoice, LeavesAPlatformTheUserChose) {
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    // Both calls are needed: the first must leave the existing value alone, and the second must
    // not clear it as if the first had set it.
    common::chooseQtPlatform();
    common::releaseQtPlatformChoice();
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
    ::unsetenv("QT_QPA_PLATFORM");
}

} // namespace
