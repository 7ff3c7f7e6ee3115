#include "app/session/tplatformrequest.h"

#include "app/session/tqtoptions.h"

#include <QLoggingCategory>

std::string TPlatformRequest::Choose(const TSession& session)
{
    const std::string chosen = session.Env("QT_QPA_PLATFORM");
    if (!chosen.empty())
        return {};
    const TQtOptions options(session.Arguments(), chosen);
    if (options.Value("-platform"))
        return {};
    const bool x11 = !session.Env("DISPLAY").empty() || !options.Value("-display").value_or("").empty();
    const bool wayland = !session.Env("WAYLAND_DISPLAY").empty();
    // An X server that cannot be reached still leaves the compositor.
    if (x11)
        return wayland ? "xcb;wayland" : "";
    return wayland ? "wayland" : "";
}

std::string TPlatformRequest::QtPlatform(const TSession& session, const std::string& choice)
{
    return choice.empty() ? session.Env("QT_QPA_PLATFORM") : choice;
}

TPlatformRequest::TPlatformRequest(const std::string& choice, std::string previous)
    : FAsked(!choice.empty())
    , FPrevious(std::move(previous))
{
    if (!FAsked)
        return;
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice));
    // Where X11 cannot be reached, Qt says why, then again that it passes on to the next
    // platform; the first line is enough.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.plugin.info=false"));
}

TPlatformRequest::~TPlatformRequest()
{
    if (!FAsked)
        return;
    // The choice is this program's own: the browser it opens chooses for itself.
    if (FPrevious.empty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(FPrevious));
    QLoggingCategory::setFilterRules(QString());
}
