// The names a running copy claims. Each comes from the application title and one display
// server of the session, so that copies with another title, or on another desktop, do not
// see each other, and copies on one desktop do however its servers are named.
#pragma once

#include "app/linux/platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

// Whether host, as an X display name spells it, is this machine: "localhost", its own name,
// one of its addresses or a loopback one, or a name /etc/hosts gives such an address.
bool IsThisMachine(std::string_view host, const TThisMachine& machine);

// The X server a display name reaches, read as Xlib reads it ([protocol/][host]:number[.screen]):
// the number alone for this machine's server, whether over its local socket or TCP; the host
// too for another's. A name that is not read so is its own key.
QString X11ServerKey(const QByteArray& display, const TThisMachine& machine);

// The Wayland compositor's socket, by the file it is, whatever path names it: WAYLAND_DISPLAY
// (wayland-0 when empty) inside the runtime directory unless it is absolute. None when no
// socket is there.
std::optional<QString> WaylandServerKey(const QByteArray& waylandDisplay, const QByteArray& runtimeDir);

// The displays of the session a copy runs in, as the servers' keys, in the order every copy
// claims them: the Wayland compositor, then the X server. A copy on either platform names
// both where the session has both, so that a copy through XWayland and a native one meet.
// On X11, x11Display is the display Qt connected to; on Wayland the X display is DISPLAY's.
// Off these platforms, the platform's name alone.
QStringList SessionKeys(const QString& platform, const QByteArray& x11Display, const QByteArray& display,
    const QByteArray& waylandDisplay, const QByteArray& runtimeDir, const TThisMachine& machine);

// A file name, safe in any directory and short enough for a socket path: the title's letters
// and digits, then a digest of the whole title (at most 255 characters of it) and the key.
QString InstanceName(const QString& title, const QString& key);
