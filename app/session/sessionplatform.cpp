#include "app/session/sessionplatform.h"

#include <QLoggingCategory>

#include <cstring>
#include <span>

QByteArray SessionPlatform(int argc, const char* const* argv, const QByteArray& chosen,
    const QByteArray& display, const QByteArray& waylandDisplay)
{
    if (!chosen.isEmpty())
        return {};
    // Qt reads its options with one dash or two.
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
        if (std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0)
            return {};
    }
    // An X server that cannot be reached still leaves the compositor.
    if (!display.isEmpty())
        return waylandDisplay.isEmpty() ? QByteArray() : QByteArrayLiteral("xcb;wayland");
    if (!waylandDisplay.isEmpty())
        return QByteArrayLiteral("wayland");
    return {};
}

namespace {

bool Asked = false;

} // namespace

void AskForSessionPlatform(int argc, const char* const* argv)
{
    const QByteArray platform = SessionPlatform(
        argc, argv, qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (platform.isEmpty())
        return;
    Asked = true;
    qputenv("QT_QPA_PLATFORM", platform);
    // Where X11 cannot be reached, Qt says why, then again that it passes on to the next
    // platform; the first line is enough.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.plugin.info=false"));
}

void ForgetSessionPlatform()
{
    if (!Asked)
        return;
    // The choice is this program's own: the browser it opens chooses for itself.
    qunsetenv("QT_QPA_PLATFORM");
    QLoggingCategory::setFilterRules(QString());
}
