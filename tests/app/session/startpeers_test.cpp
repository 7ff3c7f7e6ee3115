// What start-up does about the peers that do not answer: hides them from Qt with a line
// each, runs on the display that is left, or ends when none is.
#include "app/session/startpeers.h"

#include "tests/app/session/fakepeer.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks start-up in two halves: ProbePeers, which finds out who answers, and PlanStart, which
// turns the answers into lines to print, variables to set, a platform to request or a decision to
// end. The table feeds PlanStart ready-made answers, so it needs no servers. The later tests run
// ProbePeers against TFakePeer objects whose addresses are handed over in a made-up environment,
// and one passes the result on to PlanStart.
constexpr auto Answers = TPeerAnswer::Answers;
constexpr auto Silent = TPeerAnswer::Silent;
constexpr auto Unreached = TPeerAnswer::Unreached;

// One start: the first columns are what PlanStart is given, the last ones, from Lines on, what the
// plan must hold.
struct TPlanCase {
    const char* Name;
    // In order: session bus, accessibility bus, X11, Wayland. A nullopt stands for a peer with no
    // result, which is not the same as one that was silent.
    TPeers Peers;
    std::vector<std::string> Arguments;
    const char* Platform; // as Qt finds it in QT_QPA_PLATFORM
    std::vector<std::string> Lines;
    // Variables the plan sets, compared in order as well as by content.
    std::vector<std::pair<std::string, std::string>> Environment;
    const char* Requested;
    // True where no display is left to run on, and also where the platforms came from the command
    // line and one of them is silent.
    bool End;
};

void PrintTo(const TPlanCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The endings shared by the expected lines. They have to stay above PlanCases, which is built from
// them in the order of the file.
const std::string Screens = ", so screen readers cannot reach the game";
const std::string StartIt = "; start it in a desktop session, or name a display with DISPLAY or -display";

// A silent peer and an unreached one are treated differently: silence is reported and worked
// around, while for an unreached one the plan has no line and does not end the start. When both
// buses are silent their reasons share one line, after the line about the display.
const TPlanCase PlanCases[] = {
    {"AllAnswer",
        {TBusAnswer::Answers, TBusAnswer::Answers, Answers, Answers},
        {},
        "xcb;wayland",
        {},
        {},
        "",
        false},
    {"X11SilentWaylandLeft",
        {std::nullopt, std::nullopt, Silent, Answers},
        {},
        "xcb;wayland",
        {"the X11 display \":128\" does not answer, so it runs on wayland"},
        {},
        "wayland",
        false},
    {"WaylandSilentX11Left",
        {std::nullopt, std::nullopt, Answers, Silent},
        {},
        "wayland-egl;xcb",
        {"the Wayland display \"w-1\" does not answer, so it runs on xcb"},
        {},
        "xcb",
        false},
    {"X11SilentAlone",
        {std::nullopt, std::nullopt, Silent, std::nullopt},
        {},
        "",
        {"the X11 display \":128\" does not answer" + StartIt},
        {},
        "",
        true},
    {"BothSilent",
        {std::nullopt, std::nullopt, Silent, Silent},
        {},
        "xcb;wayland",
        {"the X11 display \":128\" and the Wayland display \"w-1\" do not answer" + StartIt},
        {},
        "",
        true},
    {"OnTheCommandLine",
        {std::nullopt, std::nullopt, Silent, Answers},
        {"-platform", "xcb;wayland"},
        "",
        {"the X11 display \":128\" does not answer" + StartIt},
        {},
        "",
        true},
    // Qt says itself why it cannot reach a display that nobody listens at.
    {"X11Unreached", {std::nullopt, std::nullopt, Unreached, std::nullopt}, {}, "", {}, {}, "", false},
    {"SessionBusSilent",
        {TBusAnswer::Silent, std::nullopt, Answers, std::nullopt},
        {},
        "",
        {"the session bus does not answer" + Screens},
        {{"DBUS_SESSION_BUS_ADDRESS", NoBus}},
        "",
        false},
    {"SessionBusRunsAProgram",
        {TBusAnswer::Unprobed, std::nullopt, Answers, std::nullopt},
        {},
        "",
        {"the session bus cannot be tried safely" + Screens},
        {{"DBUS_SESSION_BUS_ADDRESS", NoBus}},
        "",
        false},
    {"SessionBusUnreached",
        {TBusAnswer::Unreached, std::nullopt, Answers, std::nullopt},
        {},
        "",
        {},
        {},
        "",
        false},
    {"AccessibilityBusSilent",
        {TBusAnswer::Answers, TBusAnswer::Silent, Answers, std::nullopt},
        {},
        "",
        {"the accessibility bus does not answer" + Screens},
        {{"AT_SPI_BUS_ADDRESS", NoBus}},
        "",
        false},
    {"BothBusesSilentAndX11",
        {TBusAnswer::Silent, TBusAnswer::Silent, Silent, Answers},
        {},
        "xcb;wayland",
        {"the X11 display \":128\" does not answer, so it runs on wayland",
            "the session bus does not answer and the accessibility bus does not answer" + Screens},
        {{"DBUS_SESSION_BUS_ADDRESS", NoBus}, {"AT_SPI_BUS_ADDRESS", NoBus}},
        "wayland",
        false},
};

class StartPlans : public testing::TestWithParam<TPlanCase> {};

TEST_P(StartPlans, HideWhatDoesNotAnswer)
{
    const TPlanCase& c = GetParam();
    const char* argv[] = {"quindle"};
    // These names only have to turn up in the expected lines; the answers come from the table, so
    // no server needs to exist at them. The null ends the list, as in environ.
    const char* environment[] = {"DISPLAY=:128", "WAYLAND_DISPLAY=w-1", nullptr};
    const TSession session(1, argv, environment);
    const TStartPlan plan = PlanStart(c.Peers, session, TQtOptions(c.Arguments, c.Platform));
    EXPECT_EQ(plan.Lines, c.Lines);
    EXPECT_EQ(plan.Environment, c.Environment);
    EXPECT_EQ(plan.Platform, c.Requested);
    EXPECT_EQ(plan.End, c.End);
}

INSTANTIATE_TEST_SUITE_P(Peers, StartPlans, testing::ValuesIn(PlanCases), CaseName<TPlanCase>);

// The probes together: the session bus gives the accessibility bus's address, which is
// probed in turn; the displays of the platforms Qt tries, and only those.
TEST(StartPeers, AreProbedAsQtWouldMeetThem)
{
    // Made before the bus, since its path goes into the address the bus gives out.
    const TFakePeer accessibility(TFakeKind::Silent, TFakePeer::TWhere::Path);
    // This fake answers GetAddress with the text given here, which is how the probe learns of the
    // second bus.
    const TFakePeer bus(TFakeKind::Bus, TFakePeer::TWhere::Path, {}, "unix:path=" + accessibility.Path());
    const TFakePeer wayland(TFakeKind::Wayland, TFakePeer::TWhere::Path, {}, "zxdg_decoration_manager_v1");
    const std::string busAddress = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus.Path();
    const std::string waylandDisplay = "WAYLAND_DISPLAY=" + wayland.Path();
    const char* argv[] = {"quindle"};
    // The array holds only pointers into the two strings above, so those are named variables that
    // outlive it. DISPLAY is set although X11 is not among the platforms, to show that a named
    // display alone does not get probed.
    const char* environment[] = {busAddress.c_str(), waylandDisplay.c_str(), "DISPLAY=:1", nullptr};
    const TSession session(1, argv, environment);

    std::vector<TWire> held;
    // The silent accessibility bus never replies, so the limit of 300 ms is what ends the wait for
    // it.
    const TPeers peers = ProbePeers(session, TQtOptions({}, "wayland"), 300, held);
    EXPECT_EQ(held.size(), 1U) << "the Wayland probe's connection is held";
    EXPECT_EQ(peers.SessionBus, TBusAnswer::Answers);
    EXPECT_EQ(peers.AccessibilityBus, TBusAnswer::Silent);
    EXPECT_EQ(peers.Wayland, TPeerAnswer::Answers);
    EXPECT_TRUE(peers.WaylandDrawsFrames);
    EXPECT_EQ(peers.X11, std::nullopt) << "Qt does not try X11";
}

// Where the compositor draws frames, Qt is told to draw none, for its start only; a choice
// of the player's own stands.
TEST(StartPeers, LeaveFramesToACompositorThatDrawsThem)
{
    const char* argv[] = {"quindle"};
    const char* unset[] = {"WAYLAND_DISPLAY=w-1", nullptr};
    const char* chosen[] = {"WAYLAND_DISPLAY=w-1", "QT_WAYLAND_DISABLE_WINDOWDECORATION=0", nullptr};
    const TQtOptions options({}, "wayland");
    // The last value is WaylandDrawsFrames; with Wayland answering, it is what makes the plan turn
    // Qt's own frames off.
    TPeers peers{std::nullopt, std::nullopt, std::nullopt, Answers, true};

    TStartPlan plan = PlanStart(peers, TSession(1, argv, unset), options);
    using TVariables = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(plan.Environment, (TVariables{{"QT_WAYLAND_DISABLE_WINDOWDECORATION", "1"}}));
    // The variable is listed here as well as in Environment, which marks it as meant for the start
    // only.
    EXPECT_EQ(plan.StartOnly, std::vector<std::string>{"QT_WAYLAND_DISABLE_WINDOWDECORATION"});
    EXPECT_EQ(plan.Lines, std::vector<std::string>());

    // The player's value is 0, the opposite of what the plan would set, and it is still left
    // alone.
    EXPECT_EQ(PlanStart(peers, TSession(1, argv, chosen), options).Environment, TVariables());
    peers.WaylandDrawsFrames = false;
    EXPECT_EQ(PlanStart(peers, TSession(1, argv, unset), options).Environment, TVariables());
    // The compositor is still marked as drawing frames, but Wayland is silent and X11 answers, so
    // the run goes to xcb and the variable has no place.
    peers = {std::nullopt, std::nullopt, Answers, Silent, true};
    EXPECT_EQ(
        PlanStart(peers, TSession(1, argv, unset), TQtOptions({}, "wayland;xcb")).Environment, TVariables())
        << "not on X11";
}

TEST(StartPeers, HoldTheAccessibilityBusBackWhenTheSessionBusDoesNotSayWhereItIs)
{
    // Given no address, the fake answers Hello but never the call for GetAddress. That is why the
    // session bus counts as answering while the accessibility bus counts as silent.
    const TFakePeer bus(TFakeKind::Bus, TFakePeer::TWhere::Path);
    const std::string busAddress = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus.Path();
    const char* argv[] = {"quindle"};
    const char* environment[] = {busAddress.c_str(), nullptr};
    std::vector<TWire> held;
    const TPeers peers = ProbePeers(TSession(1, argv, environment), TQtOptions({}, "offscreen"), 300, held);
    EXPECT_EQ(peers.SessionBus, TBusAnswer::Answers);
    EXPECT_EQ(peers.AccessibilityBus, TBusAnswer::Silent);
}

// A session bus without the accessibility service answers the call for its address with an
// error: nothing is held back, and nothing said.
TEST(StartPeers, NeedNoAccessibilityBus)
{
    // The fake turns its reply to GetAddress into an error. Unlike the missing reply in the test
    // before, that is a definite answer, so the accessibility bus stays without a result instead
    // of being silent.
    const TFakePeer bus(TFakeKind::Bus, TFakePeer::TWhere::Path, {}, "!");
    const std::string busAddress = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus.Path();
    const char* argv[] = {"quindle"};
    const char* environment[] = {busAddress.c_str(), nullptr};
    const TSession session(1, argv, environment);
    std::vector<TWire> held;
    const TPeers peers = ProbePeers(session, TQtOptions({}, "offscreen"), 300, held);
    EXPECT_EQ(peers.SessionBus, TBusAnswer::Answers);
    EXPECT_EQ(peers.AccessibilityBus, std::nullopt);
    EXPECT_EQ(PlanStart(peers, session, TQtOptions({}, "offscreen")).Lines, std::vector<std::string>());
}

// Without DBUS_SESSION_BUS_ADDRESS, the bus a client tries is the one in the runtime directory.
TEST(StartPeers, TryTheRuntimeDirectorysBus)
{
    // Silent rather than answering, so that the result tells a bus that was reached from one that
    // was not found, which would be Unreached.
    const TFakePeer bus(TFakeKind::Silent, TFakePeer::TWhere::Path);
    const QTemporaryDir runtime;
    // The fake's socket is called peer in a directory of its own, while a client looks for bus in
    // the runtime directory; connecting follows the link. Without the link the probe would meet
    // nobody, so the test stops here if it cannot be made.
    ASSERT_EQ(symlink(bus.Path().c_str(), (runtime.path().toStdString() + "/bus").c_str()), 0);
    const std::string runtimeDir = "XDG_RUNTIME_DIR=" + runtime.path().toStdString();
    const char* argv[] = {"quindle"};
    const char* environment[] = {runtimeDir.c_str(), nullptr};
    std::vector<TWire> held;
    EXPECT_EQ(ProbePeers(TSession(1, argv, environment), TQtOptions({}, "offscreen"), 300, held).SessionBus,
        TBusAnswer::Silent);
}

} // namespace
