// How long start-up's probes take against the live peers of the session this runs in, for
// the end-to-end test to print: the median of many runs of each probe alone, and of all of
// them together as start-up runs them, each in a thread of its own, against the same run
// with nothing to probe. Peers that do not answer are left out.
#include "app/session/startpeers.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

double MedianMs(const std::function<void()>& probe)
{
    std::vector<qint64> times;
    for (int i = 0; i < 101; ++i) {
        QElapsedTimer timer;
        timer.start();
        probe();
        times.push_back(timer.nsecsElapsed());
    }
    std::ranges::nth_element(times, times.begin() + 50);
    return static_cast<double>(times[50]) / 1e6;
}

double AllMs(const TSession& session, const char* platform)
{
    return MedianMs([&session, platform] {
        std::vector<TWire> held;
        (void)ProbePeers(session, TQtOptions({}, platform), 1000, held);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const TSession session(argc, argv, environ);
    const char* none[] = {nullptr};
    const TSession empty(argc, argv, none);
    std::vector<TWire> held;
    const TPeers peers = ProbePeers(session, TQtOptions({}, "xcb;wayland"), 1000, held);
    held.clear();
    if (peers.SessionBus == TBusAnswer::Answers) {
        std::printf("the session bus's handshake: %.3f ms\n", MedianMs([&session] {
            (void)TBusProbe(session.Env("DBUS_SESSION_BUS_ADDRESS"), getuid(), QDeadlineTimer(1000));
        }));
    }
    if (peers.X11 == TPeerAnswer::Answers) {
        std::printf("the X server's set-up reply: %.3f ms\n",
            MedianMs([&session] { (void)ProbeX11(session.Env("DISPLAY"), "", QDeadlineTimer(1000)); }));
    }
    if (peers.Wayland == TPeerAnswer::Answers) {
        const std::string socket
            = WaylandSocket(session.Env("WAYLAND_DISPLAY"), session.Env("XDG_RUNTIME_DIR"));
        std::printf("the Wayland round trip: %.3f ms\n",
            MedianMs([&socket] { (void)ProbeWayland(socket, QDeadlineTimer(1000)); }));
    }
    const double nothing = AllMs(empty, "offscreen");
    std::printf("all probes as start-up runs them: %.3f ms, %.3f ms with nothing to probe\n",
        AllMs(session, "xcb;wayland"),
        nothing);
    return 0;
}
