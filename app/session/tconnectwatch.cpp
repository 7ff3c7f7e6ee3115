/*
 * Swaps in a Qt message handler that stores what Qt says in file-level state while a watch lives.
 * A fatal message makes one line out of that store and exits with status 1; otherwise the
 * destructor restores the earlier handler and replays what is still stored.
 */
#include "app/session/tconnectwatch.h"

#include "app/report/tqtvoice.h"

#include <cstdlib>
#include <utility>

namespace {

// What the handler needs while a watch lives.
struct TWatching {
    // Borrowed, so the reporter must outlive the watch.
    const TReporter* Reporter = nullptr;
    std::string X11;
    std::string Wayland;
    std::string Platform;
    std::vector<TConnectWatch::TMessage> Held;
};

// A Qt message handler is a plain function with no user data, hence this global; a second watch
// alive at once would overwrite the first one's state.
TWatching Watching;

bool IsConnectFailure(const TConnectWatch::TMessage& message)
{
    return (message.Category == "qt.qpa.xcb"
               && message.Text.startsWith(QStringLiteral("could not connect to display")))
        || message.Text.startsWith(QStringLiteral("Failed to create wl_display"));
}

void WhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        Watching.Reporter->Say(
            TConnectWatch::Reason(Watching.Held, text, Watching.X11, Watching.Wayland, Watching.Platform));
        // Nothing is set up yet that needs undoing, and the application object is only half
        // made: no destructors run.
        std::_Exit(1);
    }
    Watching.Held.push_back({type, context.category == nullptr ? std::string() : context.category, text});
}

} // namespace

std::string TConnectWatch::Reason(const std::vector<TMessage>& held, const QString& fatal,
    const std::string& x11, const std::string& wayland, const std::string& platform)
{
    // Only the earliest message counts: a connection failure held after some other message yields
    // that other message's text instead.
    if (!held.empty() && IsConnectFailure(held.front())) {
        std::string named;
        if (!x11.empty())
            named = "the X11 display \"" + x11 + "\"";
        // With ":0" and "wayland-0" this gives: the X11 display ":0" or the Wayland display
        // "wayland-0".
        if (!wayland.empty())
            named += (named.empty() ? "" : " or ") + std::string("the Wayland display \"") + wayland + "\"";
        return (named.empty() ? std::string("no display is named (DISPLAY and WAYLAND_DISPLAY are not set)")
                              : "cannot open " + named)
            + "; start it in a desktop session, or name a display with DISPLAY or -display";
    }
    if (!held.empty())
        return TQtVoice::Line(held.front().Text);
    // Qt's last word without a reason before it only says that no platform started.
    if (fatal.contains(QStringLiteral("no Qt platform plugin could be initialized")))
        return "no Qt platform could be started from \"" + platform + "\"";
    return TQtVoice::Line(fatal);
}

TConnectWatch::TConnectWatch(
    const TReporter& reporter, std::string x11, std::string wayland, std::string platform)
{
    // Filled before the handler goes in, which dereferences Reporter on a fatal message.
    Watching = {&reporter, std::move(x11), std::move(wayland), std::move(platform), {}};
    FPrevious = qInstallMessageHandler(WhileConnecting);
}

std::vector<TConnectWatch::TMessage> TConnectWatch::Take()
{
    // Leaves the list empty, so Reason no longer sees these messages either.
    return std::exchange(Watching.Held, {});
}

TConnectWatch::~TConnectWatch()
{
    // Restored before the replay, or each replayed message would be appended to the list being
    // walked.
    qInstallMessageHandler(FPrevious);
    for (const TMessage& message : std::as_const(Watching.Held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
        FPrevious(message.Type, context, message.Text);
    }
    Watching = {};
}
