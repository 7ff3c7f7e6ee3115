/*
 * Turns a title and a display into the name a running copy claims. DisplayName first reduces the
 * platform's display settings to one string, without an X11 screen number. InstanceName then
 * hashes that string with the title, so equal inputs give equal names and two copies can find each
 * other.
 */
#include "InstanceName.h"

#include <QCryptographicHash>

namespace {

constexpr qsizetype MaxTitle = 255;
constexpr qsizetype MaxReadable = 32;
constexpr qsizetype DigestBytes = 8;

} // namespace

QString DisplayName(const QString& platform, const QString& x11Display, const QString& waylandDisplay)
{
    if (platform == QLatin1String("xcb")) {
        QString display = x11Display;
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        // Searching after the colon spares dots in the host: "pc.lan:0.1" becomes "pc.lan:0".
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon)
            display.truncate(dot);
        return QStringLiteral("x11:") + display;
    }
    if (platform == QLatin1String("wayland"))
        return QStringLiteral("wayland:")
            + (waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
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
    // The zero byte marks where the title ends, so "ab" with "c" and "a" with "bc" differ.
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(display.toUtf8());
    return readable + QLatin1Char('-') + QString::fromLatin1(digest.result().left(DigestBytes).toHex());
}
