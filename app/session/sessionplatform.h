// Which of Qt's platforms the program runs on.
#pragma once

#include <QByteArray>

// The platforms for Qt to try, in order, as QT_QPA_PLATFORM lists them; empty leaves the
// choice to Qt. A platform the player chose (chosen, the QT_QPA_PLATFORM the program was
// started with, or -platform among the arguments) always stands. Where the session offers
// X11 (display set), the program runs on it, through XWayland in a Wayland session: only
// there can the window be centred and kept above others. Where only a Wayland compositor
// (waylandDisplay set) is there, it runs on Wayland.
QByteArray SessionPlatform(int argc, const char* const* argv, const QByteArray& chosen,
    const QByteArray& display, const QByteArray& waylandDisplay);

// Has Qt try SessionPlatform's choice when the application object is made; call
// ForgetSessionPlatform once it is.
void AskForSessionPlatform(int argc, const char* const* argv);
void ForgetSessionPlatform();
