// The Qt platform the program asks for, from the session it starts in.
#include "app/session/sessionplatform.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks which Qt platform is requested for a given command line, QT_QPA_PLATFORM and pair of
// display names. Each row is passed to SessionPlatform as plain values, so the environment the
// test runs in plays no part in the row.
struct TSession {
    const char* Name;
    std::vector<const char*> Arguments; // after the program's own name
    const char* Chosen; // QT_QPA_PLATFORM
    const char* Display;
    const char* WaylandDisplay;
    const char* Expected;
};

// With both displays named, xcb comes before wayland. The option must match whole: -platformtheme
// only begins like -platform, so the choice is still made from the displays.
const TSession Sessions[] = {
    {"WaylandWithXWayland", {}, "", ":0", "wayland-0", "xcb;wayland"},
    {"WaylandOnly", {}, "", "", "wayland-0", "wayland"},
    {"X11Only", {}, "", ":0", "", ""},
    {"NoDisplay", {}, "", "", "", ""},
    {"PlayerChoseWayland", {}, "wayland", ":0", "wayland-0", ""},
    {"PlayerChoseX11", {}, "xcb", "", "wayland-0", ""},
    {"PlatformArgument", {"-platform", "wayland"}, "", ":0", "wayland-0", ""},
    {"PlatformArgumentTwoDashes", {"--platform", "wayland"}, "", ":0", "wayland-0", ""},
    {"PlatformArgumentLast", {"-style", "fusion", "-platform", "wayland"}, "", ":0", "wayland-0", ""},
    {"PlatformAsValueOfAnother", {"-platformtheme", "gtk3"}, "", ":0", "wayland-0", "xcb;wayland"},
};

class PlatformChoice : public testing::TestWithParam<TSession> {};

TEST_P(PlatformChoice, FollowsTheSession)
{
    const TSession& s = GetParam();
    // The program's name takes the first place, as in a real argv, so the row's arguments start at
    // index 1.
    std::vector<const char*> argv{"quindle"};
    argv.insert(argv.end(), s.Arguments.begin(), s.Arguments.end());
    EXPECT_EQ(
        SessionPlatform(static_cast<int>(argv.size()), argv.data(), s.Chosen, s.Display, s.WaylandDisplay),
        QByteArray(s.Expected));
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlatformChoice, testing::ValuesIn(Sessions), CaseName<TSession>);

} // namespace
