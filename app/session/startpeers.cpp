#include "app/session/startpeers.h"

#include "app/linux/platform.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <future>

namespace {

// Runs probe in a thread of its own, or here when no thread can be made.
template <class TProbe> auto Start(TProbe probe)
{
    try {
        return std::async(std::launch::async, probe);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, probe);
    }
}

std::string FileText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 20).toStdString() : std::string();
}

std::string X11Display(const TSession& session, const TQtOptions& options)
{
    return options.Value("-display").value_or(session.Env("DISPLAY"));
}

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

bool Hidden(const std::optional<TBusAnswer>& answer)
{
    return answer == TBusAnswer::Silent || answer == TBusAnswer::Unprobed;
}

// The session bus, and the accessibility bus it names or the session names.
TPeers ProbeBuses(const TSession& session, const QDeadlineTimer& deadline)
{
    TPeers found;
    // Without an address, a client tries the bus in the runtime directory.
    std::string address = session.Env("DBUS_SESSION_BUS_ADDRESS");
    if (address.empty() && !session.Env("XDG_RUNTIME_DIR").empty()
        && QFileInfo(QString::fromStdString(session.Env("XDG_RUNTIME_DIR") + "/bus")).exists())
        address = "unix:path=" + session.Env("XDG_RUNTIME_DIR") + "/bus";
    std::optional<std::string> accessibility;
    if (!session.Env("AT_SPI_BUS_ADDRESS").empty())
        accessibility = session.Env("AT_SPI_BUS_ADDRESS");
    if (!address.empty()) {
        // Where the accessibility bus is, asked with the handshake rather than after it.
        std::optional<TBusCall> where;
        if (!accessibility)
            where = TBusCall{"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"};
        const TBusProbe bus(address, CurrentUser(), deadline, where);
        found.SessionBus = bus.Answer();
        if (!accessibility && bus.Answer() == TBusAnswer::Answers) {
            accessibility = bus.Reply();
            // A bus that does not say where the accessibility bus is holds it back as well.
            if (!accessibility)
                found.AccessibilityBus = TBusAnswer::Silent;
        }
    }
    if (accessibility && !accessibility->empty())
        found.AccessibilityBus = TBusProbe(*accessibility, CurrentUser(), deadline).Answer();
    return found;
}

} // namespace

TPeers ProbePeers(
    const TSession& session, const TQtOptions& options, int deadlineMs, std::vector<TWire>& held)
{
    const QDeadlineTimer deadline(deadlineMs);
    std::optional<std::future<TDisplayProbe>> x11;
    if (options.Tries("xcb")) {
        x11 = Start([display = X11Display(session, options), &session, &deadline] {
            const TX11Address address = X11Address(display);
            const std::string authority = session.Env("XAUTHORITY").empty()
                ? session.Env("HOME") + "/.Xauthority"
                : session.Env("XAUTHORITY");
            const std::string cookie
                = address.Host.empty() ? X11Cookie(FileText(authority), HostName(), address.Number) : "";
            return ProbeX11(display, cookie, deadline);
        });
    }
    std::optional<std::future<TDisplayProbe>> wayland;
    if (options.Tries("wayland")) {
        wayland
            = Start([socket = WaylandSocket(session.Env("WAYLAND_DISPLAY"), session.Env("XDG_RUNTIME_DIR")),
                        &deadline] { return ProbeWayland(socket, deadline); });
    }
    // The buses take longest: probed on this thread while the displays are on theirs, so
    // that start-up waits for no thread to start and end but the displays'.
    TPeers peers = ProbeBuses(session, deadline);
    for (auto [display, answer] : {std::pair{&x11, &peers.X11}, std::pair{&wayland, &peers.Wayland}}) {
        if (!*display)
            continue;
        TDisplayProbe probe = (*display)->get();
        *answer = probe.Answer;
        peers.WaylandDrawsFrames = peers.WaylandDrawsFrames || probe.DrawsFrames;
        held.push_back(std::move(probe.Wire));
    }
    return peers;
}

TStartPlan PlanStart(const TPeers& peers, const TSession& session, const TQtOptions& options)
{
    TStartPlan plan;
    const bool x11Silent = peers.X11 == TPeerAnswer::Silent;
    const bool waylandSilent = peers.Wayland == TPeerAnswer::Silent;
    const std::string x11 = "the X11 display " + Quoted(X11Display(session, options));
    const std::string wayland = "the Wayland display " + Quoted(session.Env("WAYLAND_DISPLAY"));
    if (x11Silent || waylandSilent) {
        std::vector<std::string> left;
        for (const QByteArray& part : QByteArray::fromStdString(options.Platform()).split(';')) {
            const TQtOptions one({}, part.toStdString());
            if (!(x11Silent && one.Tries("xcb")) && !(waylandSilent && one.Tries("wayland")))
                left.push_back(part.toStdString());
        }
        const std::string silent = x11Silent && waylandSilent ? x11 + " and " + wayland
            : x11Silent                                       ? x11
                                                              : wayland;
        const std::string verb = x11Silent && waylandSilent ? " do not answer" : " does not answer";
        // The command line's choice stands; Qt's own would be to try what is left.
        if (left.empty() || options.Value("-platform")) {
            plan.Lines.push_back(silent + verb
                + "; start it in a desktop session, or name a display with "
                  "DISPLAY or -display");
            plan.End = true;
            return plan;
        }
        for (const std::string& platform : left)
            plan.Platform += (plan.Platform.empty() ? "" : ";") + platform;
        plan.Lines.push_back(silent + verb + ", so it runs on " + plan.Platform);
    }
    // Qt 6.4 starts the whole GPU stack only to learn whether it may draw a window's frame
    // itself, though this window is drawn in memory. Where the compositor draws frames, Qt
    // asks it to, and draws none of its own: told so, it never starts the GPU stack. Only
    // for Qt's start: a browser the game opens is to find the desktop as it was.
    constexpr const char* OwnFrames = "QT_WAYLAND_DISABLE_WINDOWDECORATION";
    if (peers.Wayland == TPeerAnswer::Answers && peers.WaylandDrawsFrames && session.Env(OwnFrames).empty()) {
        plan.Environment.emplace_back(OwnFrames, "1");
        plan.StartOnly.emplace_back(OwnFrames);
    }
    std::vector<std::string> buses;
    if (Hidden(peers.SessionBus)) {
        buses.emplace_back(peers.SessionBus == TBusAnswer::Silent ? "the session bus does not answer"
                                                                  : "the session bus cannot be tried safely");
        plan.Environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", NoBus);
    }
    if (Hidden(peers.AccessibilityBus)) {
        buses.emplace_back("the accessibility bus does not answer");
        plan.Environment.emplace_back("AT_SPI_BUS_ADDRESS", NoBus);
    }
    if (!buses.empty()) {
        std::string line;
        for (const std::string& each : buses)
            line += (line.empty() ? "" : " and ") + each;
        plan.Lines.push_back(line + ", so screen readers cannot reach the game");
    }
    return plan;
}
