// The name a running copy claims. It comes from the application title and the display, so
// copies with another title, or on another display, do not see each other.
#pragma once

#include <QString>

// The display a copy runs on, as one string: the platform with the display Qt connected to.
// For X11 that is the display's name with the screen number left out (all screens are one
// desktop) and a local host written one way; for Wayland the compositor's socket, where a
// bare name lies in runtimeDir.
QString DisplayName(const QString& platform, const QString& x11Display, const QString& waylandDisplay,
    const QString& runtimeDir);

// A file name, safe in any directory and short enough for a socket path: the title's letters
// and digits, then a digest of the whole title (at most 255 characters of it) and the display.
QString InstanceName(const QString& title, const QString& display);
