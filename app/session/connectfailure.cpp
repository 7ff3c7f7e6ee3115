#include "app/session/connectfailure.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

QtMessageHandler Previous = nullptr;
QList<THeldMessage> Held;
QByteArray Line;

// The line for a failure to open the X11 display x11 or the Wayland display wayland; either
// may be empty: not named.
QString ConnectFailure(const QString& title, const QString& x11, const QString& wayland)
{
    QStringList named;
    if (!x11.isEmpty())
        named << QStringLiteral("the X11 display \"%1\"").arg(x11);
    if (!wayland.isEmpty())
        named << QStringLiteral("the Wayland display \"%1\"").arg(wayland);
    const QString what = named.isEmpty()
        ? QStringLiteral("no display is named (DISPLAY and WAYLAND_DISPLAY are not set)")
        : QStringLiteral("cannot open ") + named.join(QStringLiteral(" or "));
    return title + QStringLiteral(": ") + what
        + QStringLiteral("; start it in a desktop session, or name a display with DISPLAY or -display\n");
}

void WhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Nothing is set up yet that needs undoing, and the application object is only half
        // made: no destructors run.
        std::fputs(Line.constData(), stderr);
        std::_Exit(1);
    }
    Held.append({type, context.category, text});
}

} // namespace

void WatchConnect(int argc, char** argv, const QString& title)
{
    QString x11 = qEnvironmentVariable("DISPLAY");
    // Qt reads its options with one dash or two.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            x11 = QString::fromLocal8Bit(argv[i + 1]);
    }
    Line = ConnectFailure(title, x11, qEnvironmentVariable("WAYLAND_DISPLAY")).toLocal8Bit();
    Previous = qInstallMessageHandler(WhileConnecting);
}

void EndConnectWatch()
{
    qInstallMessageHandler(Previous);
    for (const THeldMessage& message : std::as_const(Held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        Previous(message.Type, context, message.Text);
    }
    Held.clear();
    Line.clear();
}
