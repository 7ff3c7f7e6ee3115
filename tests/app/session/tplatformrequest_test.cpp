// The Qt platform the program asks for, from the session it starts in.
#include "app/session/tplatformrequest.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One start of the program and the platform string it should lead to. An empty Expected means that
// nothing is asked for, whether the player has already chosen or there is nothing to choose
// between.
struct TStart {
    const char* Name;
    std::vector<const char*> Arguments; // after the program's own name
    std::vector<const char*> Environment;
    const char* Expected;
};

// An option's value is not read as an option. In DisplayAsValueOfAnother, -name takes "-display"
// as its value, so ":1" names no display and only Wayland is found; in DisplayArgument the same
// ":1" counts as an X display although DISPLAY is unset.
const TStart Starts[] = {
    {"WaylandWithXWayland", {}, {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"}, "xcb;wayland"},
    {"WaylandOnly", {}, {"WAYLAND_DISPLAY=wayland-0"}, "wayland"},
    {"X11Only", {}, {"DISPLAY=:0"}, ""},
    {"NoDisplay", {}, {}, ""},
    {"EmptyIsUnset", {}, {"DISPLAY=", "WAYLAND_DISPLAY=wayland-0"}, "wayland"},
    {"PlayerChoseWayland", {}, {"QT_QPA_PLATFORM=wayland", "DISPLAY=:0", "WAYLAND_DISPLAY=w"}, ""},
    {"PlayerChoseX11", {}, {"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=w"}, ""},
    {"PlatformArgument", {"-platform", "wayland"}, {"DISPLAY=:0", "WAYLAND_DISPLAY=w"}, ""},
    {"PlatformArgumentTwoDashes", {"--platform", "wayland"}, {"DISPLAY=:0", "WAYLAND_DISPLAY=w"}, ""},
    {"PlatformAsValueOfAnother",
        {"-platformtheme", "gtk3"},
        {"DISPLAY=:0", "WAYLAND_DISPLAY=w"},
        "xcb;wayland"},
    {"PlatformAsATitle", {"-qwindowtitle", "-platform"}, {"DISPLAY=:0", "WAYLAND_DISPLAY=w"}, "xcb;wayland"},
    {"DisplayArgument", {"-display", ":1"}, {"WAYLAND_DISPLAY=w"}, "xcb;wayland"},
    {"DisplayArgumentAlone", {"-display", ":1"}, {}, ""},
    {"DisplayAsValueOfAnother", {"-name", "-display", ":1"}, {"WAYLAND_DISPLAY=w"}, "wayland"},
};

// GoogleTest finds this by the argument's type and shows the row's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const TStart& c, std::ostream* os)
{
    *os << c.Name;
}

class PlatformChoice : public testing::TestWithParam<TStart> {};

TEST_P(PlatformChoice, FollowsTheSession)
{
    const TStart& s = GetParam();
    std::vector<const char*> argv{"quindle"};
    argv.insert(argv.end(), s.Arguments.begin(), s.Arguments.end());
    std::vector<const char*> environment = s.Environment;
    // The session gets no count for the environment, so the list needs the closing null pointer
    // that environ has.
    environment.push_back(nullptr);
    const TSession session(static_cast<int>(argv.size()), argv.data(), environment.data());
    EXPECT_EQ(TPlatformRequest::Choose(session), s.Expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, PlatformChoice, testing::ValuesIn(Starts), CaseName<TStart>);

} // namespace
