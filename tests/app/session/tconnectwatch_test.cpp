// The line for Qt's failure to start its platform: the display named when connecting to it
// failed first, else Qt's own first reason.
#include "app/session/tconnectwatch.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

using TMessage = TConnectWatch::TMessage;

// Qt's closing message when no platform starts. It gives no cause, so the cases that end with it
// expect a reason from the held messages or a general line, not this text.
const QString NoPlugin = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling "
    "the application may fix this problem.\n\nAvailable platform plugins are: xcb, wayland.");

// One failed start: the messages held before the end, the fatal one, the display names, and the
// single line that should come out.
struct TFailure {
    const char* Name;
    std::vector<TMessage> Held;
    QString Fatal;
    const char* X11;
    const char* Wayland;
    const char* Expected;
};

void PrintTo(const TFailure& c, std::ostream* os)
{
    *os << c.Name;
}

// Connection failures are known by their source as well as their words: the X11 one carries the
// category qt.qpa.xcb. NotLoaded is a follow-up message that must not be taken for the reason.
const TMessage X11Failed{QtWarningMsg, "qt.qpa.xcb", QStringLiteral("could not connect to display :5")};
const TMessage WaylandFailed{QtCriticalMsg, "", QStringLiteral("Failed to create wl_display (No such file)")};
const TMessage NotLoaded{QtInfoMsg, "qt.qpa.plugin", QStringLiteral("Could not load the Qt platform plugin")};

// A connection failure decides the line and is worded with the display's name, two of them joined
// by "or". Any other held message is passed on as it is, except that a line break becomes a space,
// as in LookAlike. With nothing held, a fatal message other than NoPlugin is itself the reason.
const TFailure Cases[] = {
    {"X11",
        {X11Failed, NotLoaded},
        NoPlugin,
        ":5",
        "",
        "cannot open the X11 display \":5\"; start it in a desktop session, or name a display with DISPLAY "
        "or "
        "-display"},
    {"Both",
        {X11Failed, NotLoaded, WaylandFailed},
        NoPlugin,
        ":5",
        "w",
        "cannot open the X11 display \":5\" or the Wayland display \"w\"; start it in a desktop session, or "
        "name a display with DISPLAY or -display"},
    {"Wayland",
        {WaylandFailed},
        NoPlugin,
        "",
        "w",
        "cannot open the Wayland display \"w\"; start it in a desktop session, or name a display with "
        "DISPLAY or -display"},
    {"NoneNamed",
        {X11Failed},
        NoPlugin,
        "",
        "",
        "no display is named (DISPLAY and WAYLAND_DISPLAY are not set); start it in a desktop session, or "
        "name "
        "a display with DISPLAY or -display"},
    {"UnknownPlatform",
        {{QtWarningMsg,
            "qt.qpa.plugin",
            QStringLiteral("Could not find the Qt platform plugin \"garbage\" in \"\"")}},
        NoPlugin,
        ":5",
        "",
        "Could not find the Qt platform plugin \"garbage\" in \"\""},
    // A message in the same words from elsewhere is no failure to connect.
    {"LookAlike",
        {{QtWarningMsg, "qt.other", QStringLiteral("could not connect to display\nat all")}},
        NoPlugin,
        ":5",
        "",
        "could not connect to display at all"},
    {"NothingHeld", {}, NoPlugin, ":5", "", "no Qt platform could be started from \";\""},
    {"OnlyTheLastWord",
        {},
        QStringLiteral("Could not find DRM device!"),
        ":5",
        "",
        "Could not find DRM device!"},
};

class QtFailures : public testing::TestWithParam<TFailure> {};

TEST_P(QtFailures, GiveTheTrueReason)
{
    const TFailure& f = GetParam();
    // The last argument is the platform list, which shows up in quotes only in the NothingHeld
    // line.
    EXPECT_EQ(TConnectWatch::Reason(f.Held, f.Fatal, f.X11, f.Wayland, ";"), f.Expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, QtFailures, testing::ValuesIn(Cases), CaseName<TFailure>);

} // namespace
