// The display probes: where an X display name says its server is, the cookie for it, and
// servers that answer or say nothing.
#include "app/session/displayprobe.h"

#include "tests/app/session/fakepeer.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

// Checks how display names are parsed, how a cookie is found among authority records, and what the
// X11 and Wayland probes report. Parsing runs from a table with one test per row, and the cookie
// test builds its records byte by byte, so neither needs a server. The probe tests start a
// TFakePeer on a socket of its own, point a probe at it and compare the answer; the peer has to
// stay alive until the probe returns.
struct TDisplayCase {
    const char* Name;
    const char* Display;
    // When false, only this flag is compared; the columns after it are ignored.
    bool Valid;
    const char* Number;
    const char* Host;
    // For a TCP display this is 6000 plus the number, so display 10 gives 6010.
    const char* Port;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TDisplayCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TDisplayCase DisplayCases[] = {
    {"Local", ":0", true, "0", "", ""},
    {"WithScreen", ":12.1", true, "12", "", ""},
    {"UnixHost", "unix:5", true, "5", "", ""},
    {"UnixProtocol", "unix/:5", true, "5", "", ""},
    {"UnixBoth", "unix/unix:5", true, "5", "", ""},
    {"Tcp", "localhost:10", true, "10", "localhost", "6010"},
    {"TcpProtocol", "tcp/127.0.0.1:3", true, "3", "127.0.0.1", "6003"},
    {"NoNumber", "host:", false, "", "", ""},
    {"NotANumber", ":x", false, "", "", ""},
    {"SocketPath", "/tmp/.X11-unix/X0", false, "", "", ""},
    {"OtherProtocolLocally", "tcp/:0", false, "", "", ""},
};

class X11Addresses : public testing::TestWithParam<TDisplayCase> {};

TEST_P(X11Addresses, ComeFromTheName)
{
    const TDisplayCase& c = GetParam();
    const TX11Address address = X11Address(c.Display);
    EXPECT_EQ(address.Valid, c.Valid);
    if (c.Valid) {
        EXPECT_EQ(address.Number, c.Number);
        EXPECT_EQ(address.Host, c.Host);
        EXPECT_EQ(address.Port, c.Port);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, X11Addresses, testing::ValuesIn(DisplayCases), CaseName<TDisplayCase>);

// Puts the length before the text as two bytes, high byte first: the 18 characters of
// MIT-MAGIC-COOKIE-1 follow the bytes 0 and 18. A text over 65535 bytes would not fit its length.
std::string Field(const std::string& text)
{
    return std::string{static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xff)} + text;
}

std::string Entry(std::uint16_t family, const std::string& address, const std::string& number,
    const std::string& name, const std::string& data)
{
    return std::string{static_cast<char>(family >> 8), static_cast<char>(family & 0xff)} + Field(address)
        + Field(number) + Field(name) + Field(data);
}

TEST(X11Cookies, AreThoseOfThisMachineAndDisplay)
{
    const std::string cookie = "0123456789abcdef";
    // Each of the first three records differs from the wanted one in a single field, and the match
    // comes last, so a lookup that skips a comparison returns one of the wrong texts.
    const std::string authority = Entry(256, "other", "3", "MIT-MAGIC-COOKIE-1", "wrong host")
        + Entry(256, "here", "4", "MIT-MAGIC-COOKIE-1", "wrong number")
        + Entry(256, "here", "3", "XDM-AUTHORIZATION-1", "wrong kind")
        + Entry(256, "here", "3", "MIT-MAGIC-COOKIE-1", cookie);
    EXPECT_EQ(X11Cookie(authority, "here", "3"), cookie);
    EXPECT_EQ(X11Cookie(authority, "here", "5"), "");
    EXPECT_EQ(X11Cookie(Entry(65535, "", "", "MIT-MAGIC-COOKIE-1", cookie), "here", "7"), cookie);
    // The last record still announces 16 bytes of data with only 13 left, and a partial cookie
    // must not come back.
    EXPECT_EQ(X11Cookie(authority.substr(0, authority.size() - 3), "here", "3"), "") << "cut short";
}

constexpr int DeadlineMs = 300;

TEST(DisplayPeers, AnswerOrAreToldApart)
{
    // A display number no test's server takes: its abstract socket is the fake's.
    const std::string number = std::to_string(40000 + getpid() % 20000);
    // The number lies between 40000 and 59999: process 70123 gets 50123.
    for (const auto& [kind, expected] : {std::pair{TFakeKind::X11, TPeerAnswer::Answers},
             std::pair{TFakeKind::Silent, TPeerAnswer::Silent}}) {
        // The peer ends with each turn of the loop, which frees the abstract name for the next one
        // to bind.
        const TFakePeer x11(kind, TFakePeer::TWhere::Abstract, "/tmp/.X11-unix/X" + number);
        EXPECT_EQ(ProbeX11(":" + number, "cookie", QDeadlineTimer(DeadlineMs)).Answer, expected);
    }
    // Both fakes are gone by now, so nobody listens at the name.
    EXPECT_EQ(ProbeX11(":" + number, "", QDeadlineTimer(DeadlineMs)).Answer, TPeerAnswer::Unreached);

    // Garbage counts as silence: bytes that are no valid reply do not make a peer that answers.
    for (const auto& [kind, expected] : {std::pair{TFakeKind::Wayland, TPeerAnswer::Answers},
             std::pair{TFakeKind::Silent, TPeerAnswer::Silent},
             std::pair{TFakeKind::Garbage, TPeerAnswer::Silent}}) {
        const TFakePeer wayland(kind, TFakePeer::TWhere::Path);
        EXPECT_EQ(ProbeWayland(wayland.Path(), QDeadlineTimer(DeadlineMs)).Answer, expected);
    }
    EXPECT_EQ(
        ProbeWayland("/nonexistent/wayland-0", QDeadlineTimer(DeadlineMs)).Answer, TPeerAnswer::Unreached);
}

// Whether the compositor offers to draw frames, from the globals it announces.
TEST(WaylandPeers, TellWhetherTheyDrawFrames)
{
    // The whole name has to match: one digit more, as in v10, or a missing version is another
    // global.
    for (const auto& [globals, expected] : {std::pair{"wl_compositor xdg_wm_base", false},
             std::pair{"wl_compositor zxdg_decoration_manager_v1 xdg_wm_base", true},
             std::pair{"xdg_wm_base zxdg_decoration_manager_v1", true},
             std::pair{"zxdg_decoration_manager_v10", false},
             std::pair{"zxdg_decoration_manager", false},
             std::pair{"", false}}) {
        SCOPED_TRACE(globals);
        const TFakePeer wayland(TFakeKind::Wayland, TFakePeer::TWhere::Path, {}, globals);
        const TDisplayProbe probe = ProbeWayland(wayland.Path(), QDeadlineTimer(DeadlineMs));
        EXPECT_EQ(probe.Answer, TPeerAnswer::Answers);
        EXPECT_EQ(probe.DrawsFrames, expected);
    }
}

TEST(WaylandSockets, AreInTheRuntimeDirectoryUnlessAPath)
{
    EXPECT_EQ(WaylandSocket("", "/run/user/1"), "/run/user/1/wayland-0");
    EXPECT_EQ(WaylandSocket("w-1", "/run/user/1"), "/run/user/1/w-1");
    EXPECT_EQ(WaylandSocket("/tmp/w", "/run/user/1"), "/tmp/w");
}

} // namespace
