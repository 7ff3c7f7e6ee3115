// The peers a start depends on, probed before Qt connects to any, all within one deadline;
// and what start-up then does: hides from Qt those that do not answer and says so in one
// line, or ends when no display is left.
#pragma once

#include "app/session/busprobe.h"
#include "app/session/displayprobe.h"
#include "app/session/tqtoptions.h"
#include "app/session/tsession.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the probes found; nothing for a peer not probed.
struct TPeers {
    std::optional<TBusAnswer> SessionBus;
    // The accessibility bus, or the session bus's answer for its address when it gave none.
    std::optional<TBusAnswer> AccessibilityBus;
    std::optional<TPeerAnswer> X11;
    std::optional<TPeerAnswer> Wayland;
    bool WaylandDrawsFrames = false; // the compositor offers to draw windows' frames
};

// The session bus (the addresses of DBUS_SESSION_BUS_ADDRESS, or the bus in the runtime
// directory), the accessibility bus
// (AT_SPI_BUS_ADDRESS, or the address the session bus gives), and the displays of the
// platforms Qt tries, each in a thread of its own, until the deadline. The displays' probe
// connections are added to held, to be closed once Qt has connected.
TPeers ProbePeers(
    const TSession& session, const TQtOptions& options, int deadlineMs, std::vector<TWire>& held);

struct TStartPlan {
    std::vector<std::string> Lines; // to say, one a peer hidden
    std::vector<std::pair<std::string, std::string>> Environment; // to set for Qt
    std::vector<std::string> StartOnly; // of those, to unset once the window is shown
    std::string Platform; // the platforms Qt is then to try; empty: those it would
    bool End = false; // no display is left: the first line says why
};

// What to do about what the probes found.
TStartPlan PlanStart(const TPeers& peers, const TSession& session, const TQtOptions& options);

// Where a bus that is hidden leads: connecting there fails at once.
inline constexpr const char* NoBus = "unix:path=/dev/null";
