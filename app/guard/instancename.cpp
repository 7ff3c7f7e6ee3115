#include "app/guard/instancename.h"

#include <QCryptographicHash>

namespace {

constexpr qsizetype MaxTitle = 255;
constexpr qsizetype MaxReadable = 32;
constexpr qsizetype DigestBytes = 8;

} // namespace

QString DisplayName(const QString& platform, const QString& x11Display, const QString& waylandDisplay,
    const QString& runtimeDir)
{
    if (platform == QLatin1String("xcb")) {
        // [protocol/][host]:display[.screen]; a local server is reached the same way with or
        // without "unix" for its host or protocol.
        const qsizetype colon = x11Display.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return QStringLiteral("x11:") + x11Display;
        QString host = x11Display.left(colon);
        if (host == QLatin1String("unix") || host == QLatin1String("unix/"))
            host.clear();
        const QString number = x11Display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
        return QStringLiteral("x11:") + host + QLatin1Char(':') + number;
    }
    if (platform == QLatin1String("wayland")) {
        // The compositor's socket: a name without a slash lies in the runtime directory.
        const QString socket = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay;
        return QStringLiteral("wayland:")
            + (socket.startsWith(QLatin1Char('/')) ? socket : runtimeDir + QLatin1Char('/') + socket);
    }
    return platform;
}

QString InstanceName(const QString& title, const QString& display)
{
    const QString claimed = title.left(MaxTitle);
    QString readable;
    for (const QChar c : claimed) {
        if (readable.size() == MaxReadable)
            break;
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            readable += c;
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(claimed.toUtf8());
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(display.toUtf8());
    return readable + QLatin1Char('-') + QString::fromLatin1(digest.result().left(DigestBytes).toHex());
}
