// How long start-up's probes take against the live peers of the session this runs in, for
// the end-to-end test to print: the median of many runs of each, against the same run with
// nothing to probe. Peers that do not answer are left out.
#include "app/session/startpeers.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

double MedianMs(const TSession& session, const char* platform)
{
    std::vector<qint64> times;
    for (int i = 0; i < 101; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::vector<TWire> held;
        (void)ProbePeers(session, TQtOptions({}, platform), 1000, held);
        times.push_back(timer.nsecsElapsed());
    }
    std::ranges::nth_element(times, times.begin() + 50);
    return static_cast<double>(times[50]) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    const TSession session(argc, argv, environ);
    const char* none[] = {nullptr};
    const TSession empty(argc, argv, none);
    std::vector<TWire> held;
    const TPeers peers = ProbePeers(session, TQtOptions({}, "xcb;wayland"), 1000, held);
    const double nothing = MedianMs(empty, "offscreen");
    std::printf("probes with nothing to probe: %.3f ms\n", nothing);
    if (peers.SessionBus == TBusAnswer::Answers) {
        std::printf("the session bus%s: %.3f ms more\n",
            peers.AccessibilityBus == TBusAnswer::Answers ? " and the accessibility bus it names" : "",
            MedianMs(session, "offscreen") - nothing);
    }
    if (peers.X11 == TPeerAnswer::Answers)
        std::printf("the X server: %.3f ms more\n", MedianMs(session, "xcb") - nothing);
    if (peers.Wayland == TPeerAnswer::Answers)
        std::printf("the Wayland compositor: %.3f ms more\n", MedianMs(session, "wayland") - nothing);
    return 0;
}
