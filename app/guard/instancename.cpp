/*
 * Works out which display servers a session uses and makes a file name for each. SessionKeys
 * gathers the keys, from WaylandServerKey and X11ServerKey where the session has such a display,
 * and InstanceName then turns one key and the title into a name. X11ServerKey leans on
 * IsThisMachine, so that the many spellings of a local server end in one key. Copies meet only
 * where they build the same key text, so its form matters as much as its content.
 */
#include "app/guard/instancename.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr qsizetype MaxTitle = 255;
constexpr qsizetype MaxReadable = 32;
constexpr qsizetype DigestBytes = 8;
// A runtime directory on a file system that does not answer is given up after this long.
constexpr int SocketLookMs = 200;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Only ASCII letters change, whatever the locale; other bytes, such as those of UTF-8,
        // pass as they are.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return lower;
}

bool IsThisMachinesAddress(const std::string& numeric, const TThisMachine& machine)
{
    return numeric.starts_with("127.") || numeric == "::1"
        || std::find(machine.Addresses.begin(), machine.Addresses.end(), numeric) != machine.Addresses.end();
}

// Whether /etc/hosts gives name one of this machine's addresses.
bool HostsSayThisMachine(const std::string& name, const TThisMachine& machine)
{
    std::istringstream lines(machine.Hosts);
    for (std::string line; std::getline(lines, line);) {
        // Cutting at '#' drops comments; a line left blank yields no address and is skipped.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string address;
        if (!(fields >> address) || !IsThisMachinesAddress(NumericAddress(address), machine))
            continue;
        // The name is already in lower case, from IsThisMachine, so only the alias is lowered
        // here.
        for (std::string alias; fields >> alias;)
            if (Lower(alias) == name)
                return true;
    }
    return false;
}

} // namespace

bool IsThisMachine(std::string_view host, const TThisMachine& machine)
{
    const std::string name = Lower(host);
    if (name.empty())
        return false;
    if (name == "localhost" || name == Lower(machine.Name))
        return true;
    const std::string numeric = NumericAddress(name);
    // An address is settled by comparison alone; only names are looked up in the hosts text.
    if (!numeric.empty())
        return IsThisMachinesAddress(numeric, machine);
    return HostsSayThisMachine(name, machine);
}

QString X11ServerKey(const QByteArray& display, const TThisMachine& machine)
{
    const auto asSpelt = [&display] { return QStringLiteral("x11-name:") + QString::fromLocal8Bit(display); };
    const std::string name = display.toStdString();
    const std::size_t slash = name.rfind('/');
    const std::string protocol = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string rest = slash == std::string::npos ? name : name.substr(slash + 1);
    // The last colon counts, as an IPv6 host has its own: "::1:0" splits into "::1" and 0.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos)
        return asSpelt();
    const std::string host = rest.substr(0, colon);
    // The number and screen as Xlib reads them, with strtoul: ":0120" and ":+120" are :120.
    const char* number = rest.c_str() + colon + 1;
    char* end = nullptr;
    const unsigned long value = std::strtoul(number, &end, 10);
    if (end == number)
        return asSpelt();
    // The screen is checked but left out of the key, so ":1.0" and ":1.1" both give "x11:1"; a dot
    // with no number after it, as in ":1.", leaves the name as spelt.
    if (*end == '.') {
        const char* screen = end + 1;
        std::strtoul(screen, &end, 10);
        if (end == screen)
            return asSpelt();
    }
    if (*end != '\0')
        return asSpelt();
    // Xlib keeps the number as an int.
    const QString server = QString::number(static_cast<int>(value));
    // Without a host, or with "unix" for the host or the protocol, the local socket; else TCP.
    if (protocol == "unix" || host.empty() || host == "unix" || IsThisMachine(host, machine))
        return QStringLiteral("x11:") + server;
    // The host keeps another machine's server apart from the local one with the same number:
    // "PC:0" gives "x11:pc:0", not "x11:0".
    return QStringLiteral("x11:") + QString::fromStdString(Lower(host)) + QLatin1Char(':') + server;
}

std::optional<QString> WaylandServerKey(const QByteArray& waylandDisplay, const QByteArray& runtimeDir)
{
    const QByteArray name = waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay;
    if (!name.startsWith('/') && runtimeDir.isEmpty())
        return std::nullopt;
    const std::optional<TFileId> socket
        = SocketFile(name.startsWith('/') ? name : runtimeDir + '/' + name, SocketLookMs);
    if (!socket)
        return std::nullopt;
    // An inode number is unique only within its device, so the key needs both.
    return QStringLiteral("wayland:%1:%2").arg(socket->Device).arg(socket->Inode);
}

QStringList SessionKeys(const QString& platform, const QByteArray& x11Display, const QByteArray& display,
    const QByteArray& waylandDisplay, const QByteArray& runtimeDir, const TThisMachine& machine)
{
    const bool onX11 = platform == QLatin1String("xcb");
    if (!onX11 && platform != QLatin1String("wayland"))
        return {platform};
    QStringList keys;
    // On X11 a Wayland display counts only when it is named: XWayland's session names it.
    if (!onX11 || !waylandDisplay.isEmpty()) {
        if (const std::optional<QString> key = WaylandServerKey(waylandDisplay, runtimeDir))
            keys.append(*key);
    }
    const QByteArray x11 = onX11 ? x11Display : display;
    if (!x11.isEmpty())
        keys.append(X11ServerKey(x11, machine));
    // Reached, for one, on Wayland when no socket is found and DISPLAY is empty: the only key is
    // then "wayland".
    if (keys.isEmpty())
        keys.append(platform);
    return keys;
}

QString InstanceName(const QString& title, const QString& key)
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
    digest.addData(key.toUtf8());
    // Eight digest bytes make 16 hex digits, so the name has at most 32 + 1 + 16 = 49 characters;
    // a title without ASCII letters or digits leaves just the dash and the digest.
    return readable + QLatin1Char('-') + QString::fromLatin1(digest.result().left(DigestBytes).toHex());
}
