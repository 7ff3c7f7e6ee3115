#include "app/session/sessionbus.h"

#include "app/linux/platform.h"

#include <QCoreApplication>
#include <QList>

#include <string>

namespace {

// A bus answers its first line at once; a busy machine may take a little longer.
constexpr int AnswerMs = 500;

} // namespace

TBusSocket BusSocket(const QByteArray& address)
{
    // Of several addresses, a client tries the first one first.
    const QByteArray first = address.split(';').constFirst();
    if (!first.startsWith("unix:"))
        return {};
    TBusSocket socket;
    // Values carry their special bytes as %XX escapes.
    for (const QByteArray& pair : first.mid(5).split(',')) {
        if (pair.startsWith("path="))
            socket.Path = QByteArray::fromPercentEncoding(pair.mid(5));
        else if (pair.startsWith("abstract="))
            socket.Abstract = QByteArray::fromPercentEncoding(pair.mid(9));
    }
    return socket;
}

void SkipSilentSessionBus(const TSession& session, const TReporter& reporter)
{
    const TBusSocket socket = BusSocket(QByteArray::fromStdString(session.Env("DBUS_SESSION_BUS_ADDRESS")));
    const int fd = !socket.Path.isEmpty() ? ConnectLocal(socket.Path)
        : !socket.Abstract.isEmpty()      ? ConnectAbstract(socket.Abstract)
                                          : -1;
    // A bus that cannot be reached is given up on as fast by Qt.
    if (fd < 0)
        return;
    // The first line of a client: a zero byte, then the authentication as this user.
    const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL "
        + QByteArray::number(CurrentUser()).toHex().toStdString() + "\r\n";
    std::string answer;
    const bool silent
        = SendLocal(fd, hello, AnswerMs) && ReceiveLocal(fd, answer, 1, AnswerMs) && answer.empty();
    CloseLocal(fd);
    if (!silent)
        return;
    // Connecting to /dev/null fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    reporter.Say("the session bus does not answer, so screen readers cannot reach the game");
}
